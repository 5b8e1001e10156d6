/*
 * Asks Windows for the running program's path and cuts it at the last separator for the folder.
 */
#include <windows.h>

#include <string>
#include <vector>

#include "loader/platform/executable_path.h"
#include "loader/platform/wide_text.h"

namespace ferrule_host {

std::string ExecutablePath() {
  std::vector<wchar_t> buffer(32768);
  const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
  // A path that does not fit comes back cut, with the buffer's size as its length.
  if (length == 0 || length >= buffer.size()) return std::string();
  return Utf8FromWide(buffer.data());
}

std::string ExecutableDirectory() {
  const std::string path = ExecutablePath();
  const size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

}  // namespace ferrule_host
