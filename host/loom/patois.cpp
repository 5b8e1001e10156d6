#include "loom/patois.h"

#include <cstring>

#include "sill/zrecord.h"
#include "sill/zxml.h"

ePatois* ePatois::Default() {
  static ePatois table;
  return &table;
}

const char* ePatois::Lookup(const char* key) const {
  if (key == nullptr) return "";
  auto found = texts_.find(key);
  return found == texts_.end() ? key : found->second.c_str();
}

bool ePatois::LoadTable(const char* path) {
  zRecord file;
  if (path == nullptr || zXML::ParseFile(1, file, path) != zXML::kOk) return false;
  if (std::strcmp(file.Tag(), "strings") != 0) return false;
  std::unordered_map<std::string, std::string> loaded;
  for (const zRecord* entry = file.FirstChild(); entry != nullptr; entry = entry->NextSibling()) {
    const char* key = entry->AsCString("key", nullptr, nullptr);
    const char* text = entry->AsCString("text", nullptr, nullptr);
    if (std::strcmp(entry->Tag(), "string") != 0 || key == nullptr || text == nullptr) {
      return false;
    }
    loaded[key] = text;
  }
  for (auto& entry : loaded) texts_[entry.first] = std::move(entry.second);
  return true;
}

void ePatois::SetText(const char* key, const char* text) {
  if (key == nullptr) return;
  texts_[key] = text == nullptr ? "" : text;
}
