/*
 * Reads a script as capped lines from a file or another byte source. Opening checks the path, kind
 * and size before any byte is read; after that, lines are assembled from a fixed buffer that is
 * refilled when used up. The size is counted again while reading, since a file can grow after the
 * check.
 */
#include "script/script_reader.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "loader/file_open_reason.h"
#include "loader/platform/file_facts.h"

namespace ferrule_host {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

std::string SizeError(size_t cap) {
  return "is larger than " + std::to_string(cap) + " bytes";
}

// "" when `path` names a regular file within the cap, else what it is.
std::string CheckScriptFile(const std::string& path) {
  const FileKind kind = KindOfFile(path);
  if (kind == FileKind::kMissing) return "cannot read the script";
  if (kind == FileKind::kDirectory) return "cannot read the script: it is a directory";
  if (kind != FileKind::kRegular) {
    return "cannot read the script: it is not a regular file (a device, pipe or socket; use - "
           "to read standard input)";
  }
  const std::optional<uint64_t> size = SizeOfFile(path);
  // An unknown size passes here and is left to the count in Next.
  if (size && *size > ScriptReader::kMaxScriptBytes) {
    return "cannot read the script: it " + SizeError(ScriptReader::kMaxScriptBytes);
  }
  return "";
}

class FileSource final : public ByteSource {
 public:
  explicit FileSource(FileHandle file) : file_(std::move(file)) {}
  size_t Read(char* buffer, size_t size) override {
    return std::fread(buffer, 1, size, file_.get());
  }

 private:
  FileHandle file_;
};

}  // namespace

std::unique_ptr<ScriptReader> ScriptReader::OpenFile(const std::string& path, std::string* error) {
  if (!CanNameFile(path)) {
    *error = "cannot read the script: the path is not valid UTF-8";
    return nullptr;
  }
  *error = CheckScriptFile(path);
  if (!error->empty()) return nullptr;
  FileHandle file = OpenFileForReading(path);
  if (file == nullptr) {
    const std::string reason = FileOpenReason(path);
    *error = "cannot read the script" + (reason.empty() ? "" : ": " + reason);
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<ScriptReader>(
      new ScriptReader(std::make_unique<FileSource>(std::move(file)), kMaxScriptBytes));
}

int ScriptReader::NextByte() {
  if (next_ == buffered_) {
    buffered_ = in_.Read(buffer_, sizeof buffer_);
    next_ = 0;
    if (buffered_ == 0) return -1;
  }
  // Through unsigned char, byte 0xFF becomes 255 and cannot be taken for the end mark -1.
  return static_cast<unsigned char>(buffer_[next_++]);
}

ScriptReader::Result ScriptReader::Next(std::string* line, std::string* error) {
  line->clear();
  for (;;) {
    const int c = NextByte();
    if (c < 0) break;
    if (++read_ > cap_) {
      *error = "the script " + SizeError(cap_);
      return Result::kFailed;
    }
    // Tested before the length, so a line of exactly 65536 bytes followed by its newline is still
    // accepted.
    if (c == '\n') return Result::kLine;
    if (line->size() == kMaxLineBytes) {
      *error = "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes";
      return Result::kFailed;
    }
    line->push_back(static_cast<char>(c));
    // Three bytes read and all three in the line means no newline came before, so this matches
    // only at the script's start.
    if (read_ == 3 && *line == kByteOrderMark) line->clear();
  }
  // A last line without a newline still counts, while a script ending in a newline gives no extra
  // empty line.
  return line->empty() ? Result::kEnd : Result::kLine;
}

}  // namespace ferrule_host
