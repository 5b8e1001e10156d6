/*
 * Builds the list of candidate folders, tries them in order and turns the record of that search
 * into messages. FindPluginFolder stops at the first folder whose FolderProblem is empty, and both
 * message functions read only the PluginSearch it returns. The module file is not checked for
 * damage here.
 */
#include "loader/plugin_search.h"

#include "loader/host_layout.h"
#include "loader/platform/environment.h"
#include "loader/plugin_library.h"

namespace ferrule_host {

namespace {

// The non-empty folders of a path list.
std::vector<std::string> SplitPathList(const std::string& list) {
  std::vector<std::string> folders;
  size_t start = 0;
  // The bound is inclusive, yet the loop ends: the last piece sets `end` to the size and `start`
  // one past it. With ':' as separator, "a::b" gives "a" at 0, skips the empty piece at 2, gives
  // "b" at 3 and stops at 5.
  while (start <= list.size()) {
    size_t end = list.find(kPathListSeparator, start);
    if (end == std::string::npos) end = list.size();
    if (end > start) folders.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

std::vector<PluginFolderTried> Candidates(const std::string& pluginDirOption) {
  if (!pluginDirOption.empty()) return {{pluginDirOption, "--plugin-dir", ""}};
  std::vector<PluginFolderTried> candidates;
  for (const std::string& folder : SplitPathList(EnvironmentVariable(kPluginPathVariable))) {
    candidates.push_back({folder, kPluginPathVariable, ""});
  }
  candidates.push_back({DefaultPluginDir(), "the default folder", ""});
  return candidates;
}

std::string TriedLine(const PluginFolderTried& tried) {
  return "  \"" + tried.path + "\" (" + tried.source + "): " + tried.problem + "\n";
}

}  // namespace

PluginSearch FindPluginFolder(const std::string& pluginDirOption) {
  PluginSearch search;
  for (PluginFolderTried& candidate : Candidates(pluginDirOption)) {
    // Set before the copy into `tried`, so that the record carries the reason.
    candidate.problem = PluginLibrary::FolderProblem(candidate.path);
    search.tried.push_back(candidate);
    if (candidate.problem.empty()) {
      search.found = true;
      search.folder = candidate.path;
      break;
    }
  }
  return search;
}

std::string SearchFailure(const PluginSearch& search) {
  // Also the case without --plugin-dir when the path list yields no folder, leaving just the
  // default one.
  if (search.tried.size() == 1) {
    return "cannot load the plug-in in \"" + search.tried[0].path +
           "\": " + search.tried[0].problem;
  }
  std::string text = "no plug-in folder found; looked in:\n";
  for (const PluginFolderTried& tried : search.tried) text += TriedLine(tried);
  // Drops the newline that the last TriedLine added.
  text.pop_back();
  return text;
}

std::string FoldersPassedOver(const PluginSearch& search) {
  std::string text;
  for (const PluginFolderTried& tried : search.tried) {
    if (!tried.problem.empty()) text += TriedLine(tried);
  }
  return text;
}

}  // namespace ferrule_host
