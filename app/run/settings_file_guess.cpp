#include "run/settings_file_guess.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace ferrule_host {

namespace {

constexpr size_t kHeadBytes = 256;

bool StartsWith(const std::string& text, size_t at, const char* start) {
  return text.compare(at, std::char_traits<char>::length(start), start) == 0;
}

}  // namespace

bool LooksLikeSettingsFile(const std::string& path) {
  std::string head(kHeadBytes, '\0');
  try {
    // Only a regular file is opened: opening a named pipe would wait for a writer.
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::u8path(path), error)) return false;
    std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
    file.read(&head[0], std::streamsize(head.size()));
    head.resize(size_t(file.gcount()));
  } catch (const std::exception&) {
    return false;
  }
  size_t at = StartsWith(head, 0, "\xEF\xBB\xBF") ? 3 : 0;
  at = head.find_first_not_of(" \t\r\n", at);
  return at != std::string::npos &&
         (StartsWith(head, at, "<?xml") || StartsWith(head, at, "<movie"));
}

}  // namespace ferrule_host
