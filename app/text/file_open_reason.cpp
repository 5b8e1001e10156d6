/*
 * Tells why a file cannot be read: it converts the path, looks at its status, then tries to open
 * it. An empty answer means that it opened or that no existing file was found.
 */
#include "text/file_open_reason.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace ferrule_host {

std::string FileOpenReason(const std::string& path) {
  std::filesystem::path file;
  try {
    file = std::filesystem::u8path(path);
  } catch (const std::exception&) {
    return "the path is not valid UTF-8";
  }
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) return "";
  if (std::filesystem::is_directory(status)) return "it is a directory";
  // Cleared first, so that a nonzero value after the open comes from this attempt.
  errno = 0;
  const std::ifstream stream(file, std::ios::binary);
  if (stream.is_open()) return "";
  return errno != 0 ? std::strerror(errno) : "the system gives no reason";
}

}  // namespace ferrule_host
