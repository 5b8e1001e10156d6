// zXML: reads XML into records through the platform's reader (xml_reader.h).
#include "sill/zxml.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "xml_reader.h"

namespace {

// Builds the record tree from the reader's events: the document element into the target,
// every element below it into a new child of the element that holds it. Enforces the
// depth, element and attribute limits, so that both platforms' readers share them.
class RecordBuilder final : public sill_detail::XmlEvents {
 public:
  explicit RecordBuilder(zRecord& target) : target_(target) {}

  int32_t StartElement(const char* name, size_t attributes) override {
    if (depth_ == zXML::kMaxDepth) return zXML::kTooDeep;
    if (elements_ == zXML::kMaxElements) return zXML::kTooManyElements;
    if (attributes > zXML::kMaxAttributes) return zXML::kTooManyAttributes;
    if (attributes > zXML::kMaxDocumentAttributes - attributes_) {
      return zXML::kTooManyDocumentAttributes;
    }
    if (current_ == nullptr) {
      if (root_done_) return zXML::kMalformed;  // a second document element
      current_ = &target_;
    } else {
      auto* child = new zRecord;
      current_->AddChild(child, zRecord::kAppend);
      current_ = child;
    }
    ++depth_;
    ++elements_;
    attributes_ += attributes;
    current_->SetTag(name);
    current_->ReserveVariables(attributes);
    return zXML::kOk;
  }

  int32_t Attribute(const char* name, const char* value) override {
    // Refused when repeated.
    return current_->AddCString(name, value, kChangeSilent) ? zXML::kOk : zXML::kMalformed;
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
  size_t elements_ = 0;
  size_t attributes_ = 0;  // in the whole document so far
  bool root_done_ = false;
};

void Clear(zRecord& record) {
  record.MakeEmpty();
  record.SetTag("");
}

// Runs `read` with a builder into `record`; on any failure the record is left empty.
template <typename Read>
int32_t Build(zRecord& record, const Read& read) {
  RecordBuilder builder(record);
  int32_t status = read(builder);
  if (status == zXML::kOk && !builder.RootDone()) status = zXML::kMalformed;
  if (status != zXML::kOk) Clear(record);
  return status;
}

// The whole file, or the status that stops the reading. A file whose size is known is read
// with one read of that size (and a byte more, to see its end); anything else (a pipe) in
// chunks.
int32_t ReadFile(const char* path, std::string& bytes) {
  std::filesystem::path file_path;
  try {
    file_path = std::filesystem::u8path(path);
  } catch (const std::exception&) {
    return zXML::kCannotRead;  // a path that is not valid UTF-8
  }
  std::ifstream file(file_path, std::ios::binary);
  if (!file) return zXML::kCannotRead;
  constexpr size_t kChunk = 64 * 1024;
  std::error_code error;
  const uintmax_t expected = std::filesystem::file_size(file_path, error);
  size_t room =
      error ? kChunk : static_cast<size_t>(std::min<uintmax_t>(expected, zXML::kMaxBytes)) + 1;
  for (;;) {
    const size_t had = bytes.size();
    bytes.resize(had + room);
    file.read(bytes.data() + had, static_cast<std::streamsize>(room));
    bytes.resize(had + static_cast<size_t>(file.gcount()));
    if (bytes.size() > zXML::kMaxBytes) return zXML::kTooLarge;
    if (!file) break;
    room = kChunk;
  }
  return file.bad() ? zXML::kCannotRead : zXML::kOk;
}

}  // namespace

int32_t zXML::ParseText(const char* data, size_t size, zRecord& record) {
  Clear(record);
  if (size > kMaxBytes) return kTooLarge;
  if (data == nullptr) return kMalformed;
  return Build(record, [&](sill_detail::XmlEvents& events) {
    return sill_detail::ReadXml(data, size, events);
  });
}

int32_t zXML::ParseFile(int32_t /*flags*/, zRecord& record, const char* path) {
  Clear(record);
  if (path == nullptr) return kCannotRead;
  std::string bytes;
  const int32_t status = ReadFile(path, bytes);
  if (status != kOk) return status;
  return Build(record, [&](sill_detail::XmlEvents& events) {
    return sill_detail::ReadXmlInPlace(bytes, events);
  });
}

void zXML::SetTag(zRecord& record, const char* tag) {
  record.SetTag(tag);
}
