// Where the build and the install lay out the host's files, relative to the program, so that
// the host runs the same from the build tree and from an install to any prefix:
//   bin/ferrule-host                the program (and the host libraries on Windows)
//   lib/ferrule/plugins/ferrule/    the plug-in folder: library and GUI descriptions
//   share/ferrule/loom_strings.xml  loom's string table
#pragma once

#include <string>

namespace ferrule_host {

// <program folder>/../lib/ferrule/plugins/ferrule, normalised.
std::string DefaultPluginDir();
// <program folder>/../share/ferrule/loom_strings.xml, normalised.
std::string StringTablePath();

}  // namespace ferrule_host
