/*
 * Tests the name, the kind and then a real open, in that order, stopping at the first that settles
 * the answer.
 */
#include "loader/file_open_reason.h"

#include <cerrno>
#include <cstring>

#include "loader/platform/file_facts.h"

namespace ferrule_host {

std::string FileOpenReason(const std::string& path) {
  if (!CanNameFile(path)) return "the path is not valid UTF-8";
  const FileKind kind = KindOfFile(path);
  if (kind == FileKind::kMissing) return "";
  if (kind == FileKind::kDirectory) return "it is a directory";
  // Cleared first, so that a stale error from an earlier call is not reported.
  errno = 0;
  if (OpenFileForReading(path) != nullptr) return "";
  return errno != 0 ? std::strerror(errno) : "the system gives no reason";
}

}  // namespace ferrule_host
