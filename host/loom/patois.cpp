/*
 * Keeps texts by key, set singly or loaded from a file. A load fills its own map first, so a
 * rejected file changes nothing.
 */
#include "loom/patois.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "name_map.h"
#include "sill/zrecord.h"
#include "sill/zxml.h"

namespace {

void SetIn(NameMap<std::string>& texts, std::string_view key, std::string_view text) {
  auto found = texts.find(NameKey::Borrowed(key));
  if (found != texts.end()) {
    found->second = text;
    return;
  }
  // The stored key owns its text, since the caller's may not outlive the entry.
  texts.emplace(NameKey(key), text);
}

}  // namespace

struct ePatois::Texts {
  NameMap<std::string> by_key;
};

ePatois::ePatois() : texts_(new Texts) {}

ePatois::~ePatois() {
  delete texts_;
}

ePatois* ePatois::Default() {
  static ePatois table;
  return &table;
}

const char* ePatois::Lookup(const char* key) const {
  if (key == nullptr) return "";
  auto found = texts_->by_key.find(NameKey::Borrowed(key));
  // An unknown key returns the caller's own pointer, valid only as long as the argument.
  return found == texts_->by_key.end() ? key : found->second.c_str();
}

bool ePatois::LoadTable(const char* path) {
  zRecord file;
  if (path == nullptr || zXML::ParseFile(1, file, path) != zXML::kOk) return false;
  if (std::strcmp(file.Tag(), "strings") != 0) return false;
  NameMap<std::string> loaded;
  for (const zRecord* entry = file.FirstChild(); entry != nullptr; entry = entry->NextSibling()) {
    const char* key = entry->AsCString("key", nullptr, nullptr);
    const char* text = entry->AsCString("text", nullptr, nullptr);
    if (std::strcmp(entry->Tag(), "string") != 0 || key == nullptr || text == nullptr) {
      return false;
    }
    // A key repeated in the file keeps its last text.
    SetIn(loaded, key, text);
  }
  // The loaded texts win: the table's other entries move over to them.
  loaded.merge(texts_->by_key);
  // With a=1, b=2 held and a=3 loaded, the table becomes a=3, b=2; the old a=1 goes with `loaded`.
  texts_->by_key.swap(loaded);
  return true;
}

void ePatois::SetText(const char* key, const char* text) {
  if (key == nullptr) return;
  // A null text is stored as empty, so Lookup then gives "", not the key.
  SetIn(texts_->by_key, key, text == nullptr ? "" : text);
}
