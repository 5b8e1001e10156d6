// Where the running program lies, for the files that the build and the install lay out
// beside it.
#pragma once

#include <string>

namespace ferrule_host {

// The running executable's path (UTF-8); "" when the platform cannot say.
std::string ExecutablePath();
// Its folder (no trailing separator); "" when the platform cannot say.
std::string ExecutableDirectory();

}  // namespace ferrule_host
