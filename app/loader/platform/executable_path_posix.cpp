/*
 * Finds the running program through the link /proc/self/exe and cuts its path at the last '/' for
 * the folder.
 */
#include <unistd.h>

#include <string>
#include <vector>

#include "loader/platform/executable_path.h"

namespace ferrule_host {

std::string ExecutablePath() {
  std::vector<char> buffer(4096);
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink shortens a long target silently, so a full buffer counts as failure.
  if (length <= 0 || size_t(length) >= buffer.size()) return std::string();
  return std::string(buffer.data(), size_t(length));
}

std::string ExecutableDirectory() {
  const std::string path = ExecutablePath();
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace ferrule_host
