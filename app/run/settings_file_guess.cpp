/*
 * Judges a file by its first 256 bytes: past an optional byte order mark and white space, they
 * must open like XML.
 */
#include "run/settings_file_guess.h"

#include <cstdio>

#include "loader/platform/file_facts.h"

namespace ferrule_host {

namespace {

constexpr size_t kHeadBytes = 256;

bool StartsWith(const std::string& text, size_t at, const char* start) {
  return text.compare(at, std::char_traits<char>::length(start), start) == 0;
}

}  // namespace

bool LooksLikeSettingsFile(const std::string& path) {
  // Only a regular file is opened: opening a named pipe would wait for a writer.
  if (!CanNameFile(path) || KindOfFile(path) != FileKind::kRegular) return false;
  const FileHandle file = OpenFileForReading(path);
  if (file == nullptr) return false;
  std::string head(kHeadBytes, '\0');
  head.resize(std::fread(&head[0], 1, head.size(), file.get()));
  // With a mark and one newline before "<movie", `at` becomes 3, then 4.
  size_t at = StartsWith(head, 0, "\xEF\xBB\xBF") ? 3 : 0;
  at = head.find_first_not_of(" \t\r\n", at);
  // The npos test must come first, as compare throws for a position past the end; an empty or
  // blank head ends here as false.
  return at != std::string::npos &&
         (StartsWith(head, at, "<?xml") || StartsWith(head, at, "<movie") ||
          StartsWith(head, at, "<!--"));
}

}  // namespace ferrule_host
