// zXML: reads XML into records through the platform's reader (xml_reader.h).
#include "sill/zxml.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "xml_reader.h"

namespace {

// Builds the record tree from the reader's events: the document element into the target,
// every element below it into a new child of the element that holds it.
class RecordBuilder final : public sill_detail::XmlEvents {
 public:
  explicit RecordBuilder(zRecord& target) : target_(target) {}

  int32_t StartElement(const char* name) override {
    if (depth_ == zXML::kMaxDepth) return zXML::kTooDeep;
    if (current_ == nullptr) {
      if (root_done_) return zXML::kMalformed;  // a second document element
      current_ = &target_;
    } else {
      auto* child = new zRecord;
      current_->AddChild(child, zRecord::kAppend);
      current_ = child;
    }
    ++depth_;
    current_->SetTag(name);
    return zXML::kOk;
  }

  int32_t Attribute(const char* name, const char* value) override {
    if (current_->ExistsName(name)) return zXML::kMalformed;  // a repeated attribute
    current_->SetCString(name, value, kChangeSilent);
    return zXML::kOk;
  }

  int32_t EndElement() override {
    --depth_;
    current_ = current_->ParentRecord();
    if (depth_ == 0) {
      current_ = nullptr;
      root_done_ = true;
    }
    return zXML::kOk;
  }

  bool RootDone() const { return root_done_; }

 private:
  zRecord& target_;
  zRecord* current_ = nullptr;
  int32_t depth_ = 0;
  bool root_done_ = false;
};

void Clear(zRecord& record) {
  record.MakeEmpty();
  record.SetTag("");
}

// The whole file, or the status that stops the reading.
int32_t ReadFile(const char* path, std::string& bytes) {
  std::ifstream file;
  try {
    file.open(std::filesystem::u8path(path), std::ios::binary);
  } catch (const std::exception&) {
    return zXML::kCannotRead;  // a path that is not valid UTF-8
  }
  if (!file) return zXML::kCannotRead;
  char chunk[64 * 1024];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    if (bytes.size() + static_cast<size_t>(file.gcount()) > zXML::kMaxBytes) {
      return zXML::kTooLarge;
    }
    bytes.append(chunk, static_cast<size_t>(file.gcount()));
  }
  return file.bad() ? zXML::kCannotRead : zXML::kOk;
}

}  // namespace

int32_t zXML::ParseText(const char* data, size_t size, zRecord& record) {
  Clear(record);
  if (size > kMaxBytes) return kTooLarge;
  if (data == nullptr) return kMalformed;
  RecordBuilder builder(record);
  int32_t status = sill_detail::ReadXml(data, size, builder);
  if (status == kOk && !builder.RootDone()) status = kMalformed;
  if (status != kOk) Clear(record);
  return status;
}

int32_t zXML::ParseFile(int32_t /*flags*/, zRecord& record, const char* path) {
  Clear(record);
  if (path == nullptr) return kCannotRead;
  std::string bytes;
  const int32_t status = ReadFile(path, bytes);
  if (status != kOk) return status;
  return ParseText(bytes.data(), bytes.size(), record);
}

void zXML::SetTag(zRecord& record, const char* tag) {
  record.SetTag(tag);
}
