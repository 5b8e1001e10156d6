// Where the build and the install lay out the host's files, relative to the program:
//   bin/ferrule-host            the program (and the host libraries on Windows)
//   bin/loom_strings.xml        loom's string table
//   plugins/ferrule/            the plug-in folder: library and GUI descriptions
#pragma once

#include <string>

namespace ferrule_host {

// <program folder>/../plugins/ferrule, normalised.
std::string DefaultPluginDir();
// <program folder>/loom_strings.xml.
std::string StringTablePath();

}  // namespace ferrule_host
