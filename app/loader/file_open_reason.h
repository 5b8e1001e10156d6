// Why a file cannot be read, in the system's words, for messages that say so.
#pragma once

#include <string>

namespace ferrule_host {

// Why the file at `path` (UTF-8) cannot be opened for reading: "it is a directory", or the
// system's reason ("Permission denied"). "" when it does not exist (a caller's message says
// so in its own words) or when it opens.
std::string FileOpenReason(const std::string& path);

}  // namespace ferrule_host
