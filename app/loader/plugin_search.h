// Where the host finds the plug-in folder. In this order:
//   1. the --plugin-dir folder: when it is given, it is the only folder tried;
//   2. each folder of the FERRULE_PLUGIN_PATH environment variable, a path list
//      (kPathListSeparator between folders, empty entries skipped);
//   3. the plug-in folder of the installed layout, relative to the program (host_layout.h).
// The first folder that holds the plug-in library is used, even when that library then
// turns out damaged or not a plug-in: loading it says so.
#pragma once

#include <string>
#include <vector>

namespace ferrule_host {

constexpr const char* kPluginPathVariable = "FERRULE_PLUGIN_PATH";

// A folder the search looked at: where it came from ("--plugin-dir", kPluginPathVariable,
// "the default folder") and, for one passed over, why (PluginLibrary::FolderProblem).
struct PluginFolderTried {
  std::string path;
  std::string source;
  std::string problem;  // "" for the folder used
};

struct PluginSearch {
  bool found = false;
  std::string folder;                    // the folder used; "" when none was found
  std::vector<PluginFolderTried> tried;  // in the order tried, the one used last
};

// Searches for the plug-in folder; `pluginDirOption` is --plugin-dir's value, "" when not given.
PluginSearch FindPluginFolder(const std::string& pluginDirOption);

// Why the search found no folder, every path tried with its problem: one line
// `cannot load the plug-in in "DIR": PROBLEM` when it tried one folder, else
// "no plug-in folder found; looked in:" and a line per folder.
std::string SearchFailure(const PluginSearch& search);

// The folders passed over before the one used, a line each ("  \"DIR\" (source): problem\n");
// "" when the first folder tried was used.
std::string FoldersPassedOver(const PluginSearch& search);

}  // namespace ferrule_host
