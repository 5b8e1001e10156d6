// Where the running program lies, for the files that the build and the install lay out
// beside it.
#pragma once

#include <string>

namespace ferrule_host {

// The folder of the running executable (UTF-8, no trailing separator); "" when the platform
// cannot say.
std::string ExecutableDirectory();

}  // namespace ferrule_host
