/*
 * Path arithmetic on strings alone: the disk is never consulted, so links are not resolved and the
 * path need not exist. RootOf splits off the part that ParentFolder and NormalPath must not climb
 * above, and the functions work on what follows it.
 */
#include "loader/file_path.h"

#include <vector>

namespace ferrule_host {

namespace {

#if defined(_WIN32)
constexpr char kSeparator = '\\';
constexpr const char* kSeparators = "\\/";
#else
constexpr char kSeparator = '/';
constexpr const char* kSeparators = "/";
#endif

bool IsSeparator(char c) {
  return std::string(kSeparators).find(c) != std::string::npos;
}

// The drive name at the start of `path` ("C:"), "" elsewhere than on Windows.
std::string DriveOf(const std::string& path) {
#if defined(_WIN32)
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
#endif
  (void)path;
  return "";
}

// The drive and the separators that start `path`: "/", "C:\\", "C:", "".
std::string RootOf(const std::string& path) {
  const std::string drive = DriveOf(path);
  size_t end = drive.size();
  while (end < path.size() && IsSeparator(path[end])) ++end;
  return path.substr(0, end);
}

// A drive alone is enough: on Windows "C:a" counts as absolute, so JoinPath does not put a base
// before it.
bool IsAbsolute(const std::string& path) {
  return !DriveOf(path).empty() || (!path.empty() && IsSeparator(path[0]));
}

std::vector<std::string> Steps(const std::string& path, size_t from) {
  std::vector<std::string> steps;
  std::string step;
  // Runs one turn past the last character, so that the final step is stored too. Empty steps are
  // dropped: "a//b/" gives "a" and "b".
  for (size_t i = from; i <= path.size(); ++i) {
    if (i < path.size() && !IsSeparator(path[i])) {
      step += path[i];
      continue;
    }
    if (!step.empty()) steps.push_back(step);
    step.clear();
  }
  return steps;
}

}  // namespace

std::string JoinPath(const std::string& base, const std::string& name) {
  if (base.empty() || IsAbsolute(name)) return name;
  if (IsSeparator(base.back())) return base + name;
  return base + kSeparator + name;
}

// A path that ends in a separator has an empty name: "/a/b/" gives "".
std::string FileName(const std::string& path) {
  size_t start = RootOf(path).size();
  for (size_t i = start; i < path.size(); ++i) {
    if (IsSeparator(path[i])) start = i + 1;
  }
  return path.substr(start);
}

// Drops the last name, then the separators before it, but never part of the root: "/a/b" gives
// "/a", "/a" gives "/", and "a" gives "". A trailing separator counts as an empty last name, so
// "/a/b/" gives "/a/b".
std::string ParentFolder(const std::string& path) {
  const std::string root = RootOf(path);
  size_t end = path.size();
  while (end > root.size() && !IsSeparator(path[end - 1])) --end;
  while (end > root.size() && IsSeparator(path[end - 1])) --end;
  return path.substr(0, end);
}

std::string NormalPath(const std::string& path) {
  std::string root = RootOf(path);
  const std::vector<std::string> steps = Steps(path, root.size());
  // A run of leading separators becomes one; a bare drive gets none, since "C:a" and "C:\a" name
  // different places.
  if (root.size() > DriveOf(path).size()) root = DriveOf(path) + kSeparator;
  std::vector<std::string> kept;
  for (const std::string& step : steps) {
    if (step == ".") continue;
    // A ".." removes the step before it. With none left to remove, it is dropped under a root and
    // kept in a relative path: "/a/../../b" gives "/b", "a/../../b" gives "../b".
    if (step == ".." && !kept.empty() && kept.back() != "..") {
      kept.pop_back();
    } else if (step != ".." || root.empty()) {
      kept.push_back(step);
    }
  }
  std::string normal = root;
  for (size_t i = 0; i < kept.size(); ++i)
    normal += (i == 0 ? "" : std::string(1, kSeparator)) + kept[i];
  return normal.empty() ? "." : normal;
}

}  // namespace ferrule_host
