// zXML: reads XML into records through the platform's reader (xml_reader.h).
#include "sill/zxml.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "character_references.h"
#include "file_bytes.h"
#include "xml_reader.h"

namespace sill_detail {

// Builds the record tree from the reader's events: the document element into the target,
// every element below it into a new child of the element that holds it. Enforces the
// depth, element and attribute limits, so that both platforms' readers share them.
class RecordBuilder final : public XmlEvents {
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
      if (root_done_) {
        problem_ = "a second document element";
        return zXML::kMalformed;
      }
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
    // A record holds one variable inside it: reserving for one, the common case, does nothing.
    if (attributes > 1) current_->ReserveVariables(attributes);
    first_attribute_ = true;
    return zXML::kOk;
  }

  // The element's record starts empty, so its first attribute is new; a later one may
  // repeat an earlier name, which AddText finds. Both texts (never null) are measured once.
  int32_t Attribute(const char* name, const char* value) override {
    const size_t nameLength = std::strlen(name);
    const size_t valueLength = std::strlen(value);
    if (first_attribute_) {
      first_attribute_ = false;
      current_->AppendNewText(name, nameLength, value, valueLength);
      return zXML::kOk;
    }
    if (current_->AddText(name, nameLength, value, valueLength)) return zXML::kOk;
    problem_ = std::string("the attribute \"") + name + "\" is repeated";
    return zXML::kMalformed;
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
  // Why an event gave kMalformed; "" when none did.
  const std::string& Problem() const { return problem_; }

 private:
  zRecord& target_;
  zRecord* current_ = nullptr;
  int32_t depth_ = 0;
  size_t elements_ = 0;
  size_t attributes_ = 0;  // in the whole document so far
  bool root_done_ = false;
  bool first_attribute_ = false;  // no Attribute event yet for the element last started
  std::string problem_;
};

}  // namespace sill_detail

namespace {

using sill_detail::RecordBuilder;

void Clear(zRecord& record) {
  record.MakeEmpty();
  record.SetTag("");
}

// UTF-16 and UTF-32 documents hold NUL bytes by nature; only others are checked for one.
bool MayHoldNul(const char* data, size_t size) {
  if (size < 2) return false;
  const auto first = static_cast<unsigned char>(data[0]);
  const auto second = static_cast<unsigned char>(data[1]);
  return first == 0 || second == 0 || (first == 0xFF && second == 0xFE) ||
         (first == 0xFE && second == 0xFF);
}

// kMalformed, and where, when a document that is not UTF-16 or UTF-32 holds a NUL byte: the
// readers would take it for the end of the text and accept what comes before.
int32_t CheckNoNul(const char* data, size_t size, sill_detail::XmlProblem* problem) {
  if (MayHoldNul(data, size)) return zXML::kOk;
  const void* nul = std::memchr(data, '\0', size);
  if (nul == nullptr) return zXML::kOk;
  sill_detail::SetPosition(data, size, static_cast<const char*>(nul) - data, problem);
  problem->reason = "a NUL byte, which XML does not allow";
  return zXML::kMalformed;
}

// CheckNoNul, then sill_detail::CheckCharacterReferences: what both readers would take
// silently for other text.
int32_t CheckBytes(const char* data, size_t size, sill_detail::XmlProblem* problem) {
  const int32_t status = CheckNoNul(data, size, problem);
  if (status != zXML::kOk) return status;
  return sill_detail::CheckCharacterReferences(data, size, problem);
}

void Report(const sill_detail::XmlProblem& problem, const RecordBuilder& builder,
            zXML::Error* error) {
  if (error == nullptr) return;
  error->line = static_cast<int32_t>(std::min<size_t>(problem.line, INT32_MAX));
  error->column = static_cast<int32_t>(std::min<size_t>(problem.column, INT32_MAX));
  const std::string& reason = builder.Problem().empty() ? problem.reason : builder.Problem();
  std::snprintf(error->reason, sizeof error->reason, "%s", reason.c_str());
}

// Runs `read` with a builder into `record`; on any failure the record is left empty, and
// on kMalformed `error` (may be null) says where and why.
template <typename Read>
int32_t Build(zRecord& record, zXML::Error* error, const Read& read) {
  RecordBuilder builder(record);
  sill_detail::XmlProblem problem;
  int32_t status = read(builder, &problem);
  if (status == zXML::kOk && !builder.RootDone()) {
    status = zXML::kMalformed;
    problem.reason = "no document element";
  }
  if (status == zXML::kMalformed) Report(problem, builder, error);
  if (status != zXML::kOk) Clear(record);
  return status;
}

}  // namespace

namespace sill_detail {

void SetPosition(const char* data, size_t size, ptrdiff_t offset, XmlProblem* problem) {
  if (problem == nullptr || offset < 0) return;
  const size_t end = std::min(static_cast<size_t>(offset), size);
  problem->line = 1;
  size_t line_start = 0;
  for (size_t i = 0; i < end; ++i) {
    if (data[i] == '\n') {
      ++problem->line;
      line_start = i + 1;
    }
  }
  problem->column = end - line_start + 1;
}

}  // namespace sill_detail

int32_t zXML::ParseText(const char* data, size_t size, zRecord& record) {
  return ParseText(data, size, record, nullptr);
}

int32_t zXML::ParseText(const char* data, size_t size, zRecord& record, Error* error) {
  Clear(record);
  if (error != nullptr) *error = Error();
  if (size > kMaxBytes) return kTooLarge;
  if (data == nullptr) return kMalformed;
  return Build(record, error,
               [&](sill_detail::XmlEvents& events, sill_detail::XmlProblem* problem) {
                 const int32_t status = CheckBytes(data, size, problem);
                 return status != kOk ? status : sill_detail::ReadXml(data, size, events, problem);
               });
}

int32_t zXML::ParseFile(int32_t flags, zRecord& record, const char* path) {
  return ParseFile(flags, record, path, nullptr);
}

int32_t zXML::ParseFile(int32_t /*flags*/, zRecord& record, const char* path, Error* error) {
  Clear(record);
  if (error != nullptr) *error = Error();
  if (path == nullptr) return kCannotRead;
  sill_detail::FileBytes bytes;
  const int32_t status = sill_detail::ReadFileBytes(path, bytes);
  if (status != kOk) return status;
  char* const text = bytes.Data();
  const size_t size = bytes.Size();
  return Build(record, error,
               [&](sill_detail::XmlEvents& events, sill_detail::XmlProblem* problem) {
                 const int32_t checked = CheckBytes(text, size, problem);
                 if (checked != kOk) return checked;
                 // Parsing in place saves a copy, but leaves no text to find a position in.
                 if (error != nullptr) return sill_detail::ReadXml(text, size, events, problem);
                 return sill_detail::ReadXmlInPlace(text, size, events);
               });
}

void zXML::SetTag(zRecord& record, const char* tag) {
  record.SetTag(tag);
}
