/*
 * Reads records through zXML and turns a failed status into a sentence for the user. Both readers
 * share Reason, which gives the part after the subject; the subject is the quoted file name or
 * "the text". Only the file reader adds the system's own reason for a failed open.
 */
#include "session/record_file.h"

#include "loader/file_open_reason.h"
#include "sill/zxml.h"

namespace ferrule_host {

namespace {

// ": line L, column C: REASON" for what the reader said, each part only when known.
std::string Where(const zXML::Error& error) {
  std::string where;
  if (error.line > 0) {
    where = ": line " + std::to_string(error.line) + ", column " + std::to_string(error.column);
  }
  if (error.reason[0] != '\0') where += std::string(": ") + error.reason;
  return where;
}

// The limits come from zXML's constants, so the messages follow when those change. Any status
// without a case is reported as malformed, the one message that carries a position.
std::string Reason(int32_t status, const zXML::Error& error) {
  switch (status) {
    case zXML::kCannotRead:
      return "cannot be read";
    case zXML::kTooDeep:
      return "is nested deeper than " + std::to_string(zXML::kMaxDepth) + " levels";
    case zXML::kTooLarge:
      return "is larger than " + std::to_string(zXML::kMaxBytes) + " bytes";
    case zXML::kTooManyAttributes:
      return "has an element with more than " + std::to_string(zXML::kMaxAttributes) +
             " attributes";
    case zXML::kTooManyElements:
      return "has more than " + std::to_string(zXML::kMaxElements) + " elements";
    case zXML::kTooManyDocumentAttributes:
      return "has more than " + std::to_string(zXML::kMaxDocumentAttributes) + " attributes in all";
    default:
      return "is not a well-formed record" + Where(error);
  }
}

}  // namespace

bool ReadRecordFile(const std::string& path, const std::string& shownPath, zRecord& record,
                    std::string* error) {
  zXML::Error where;
  const int32_t status = zXML::ParseFile(1, record, path.c_str(), &where);
  if (status == zXML::kOk) return true;
  // The parse has already been done, so a caller that passes no error string still gets the right
  // result.
  if (error == nullptr) return false;
  *error = "\"" + shownPath + "\" " + Reason(status, where);
  if (status == zXML::kCannotRead) {
    // The file is asked about by its real path, while the message shows shownPath. An empty reason
    // adds nothing, so no dangling colon appears.
    if (const std::string reason = FileOpenReason(path); !reason.empty()) *error += ": " + reason;
  }
  return false;
}

bool ReadRecordText(const std::string& text, zRecord& record, std::string* error) {
  zXML::Error where;
  const int32_t status = zXML::ParseText(text.data(), text.size(), record, &where);
  if (status == zXML::kOk) return true;
  if (error != nullptr) *error = "the text " + Reason(status, where);
  return false;
}

}  // namespace ferrule_host
