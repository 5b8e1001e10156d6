#include "script/script_reader.h"

#include <filesystem>
#include <limits>
#include <system_error>

#include "text/file_open_reason.h"

namespace ferrule_host {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

std::string SizeError(size_t cap) {
  return "is larger than " + std::to_string(cap) + " bytes";
}

// "" when `path` names a regular file within the cap, else what it is.
std::string CheckScriptFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return "cannot read the script";
  if (std::filesystem::is_directory(status)) return "cannot read the script: it is a directory";
  if (!std::filesystem::is_regular_file(status)) {
    return "cannot read the script: it is not a regular file (a device, pipe or socket; use - "
           "to read standard input)";
  }
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > ScriptReader::kMaxScriptBytes) {
    return "cannot read the script: it " + SizeError(ScriptReader::kMaxScriptBytes);
  }
  return "";
}

}  // namespace

std::unique_ptr<ScriptReader> ScriptReader::OpenFile(const std::string& path, std::string* error) {
  std::filesystem::path file_path;
  try {
    file_path = std::filesystem::u8path(path);
  } catch (const std::exception&) {
    *error = "cannot read the script: the path is not valid UTF-8";
    return nullptr;
  }
  *error = CheckScriptFile(file_path);
  if (!error->empty()) return nullptr;
  auto file = std::make_unique<std::ifstream>(file_path, std::ios::binary);
  if (!file->is_open()) {
    const std::string reason = FileOpenReason(path);
    *error = "cannot read the script" + (reason.empty() ? "" : ": " + reason);
    return nullptr;
  }
  return std::unique_ptr<ScriptReader>(new ScriptReader(std::move(file), kMaxScriptBytes));
}

ScriptReader::ScriptReader(std::istream& in) : in_(in), cap_(std::numeric_limits<size_t>::max()) {}

ScriptReader::ScriptReader(std::unique_ptr<std::ifstream> file, size_t cap)
    : file_(std::move(file)), in_(*file_), cap_(cap) {}

ScriptReader::Result ScriptReader::Next(std::string* line, std::string* error) {
  line->clear();
  std::streambuf* buffer = in_.rdbuf();
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) break;
    if (++read_ > cap_) {
      *error = "the script " + SizeError(cap_);
      return Result::kFailed;
    }
    if (c == '\n') return Result::kLine;
    if (line->size() == kMaxLineBytes) {
      *error = "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes";
      return Result::kFailed;
    }
    line->push_back(static_cast<char>(c));
    if (read_ == 3 && *line == kByteOrderMark) line->clear();
  }
  return line->empty() ? Result::kEnd : Result::kLine;
}

}  // namespace ferrule_host
