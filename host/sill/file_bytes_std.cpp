// ReadFileBytes on the standard library's streams and file system paths.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "file_bytes.h"
#include "sill/zxml.h"

namespace sill_detail {

int32_t ReadFileBytes(const char* path, std::string& bytes) {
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
  // One byte more than the expected size lets the first read meet the end of the file: for 10
  // bytes room is 11, 10 arrive and the loop ends. Even capped at kMaxBytes + 1, it is enough to
  // see that a file is too large.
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
  // Reaching the end sets the eof and fail bits but not the bad bit, so bad() singles out a read
  // error.
  return file.bad() ? zXML::kCannotRead : zXML::kOk;
}

}  // namespace sill_detail
