// Writing a file that must not exist yet: created exclusively (O_CREAT|O_EXCL), never through
// a symbolic link, so that a name planted beforehand (a file, a dangling link) is never
// written through or over.
#pragma once

#include <string>

namespace ferrule_host {

enum class NewFileResult {
  kWritten,  // `path` was created and holds the text
  kTaken,    // something is at `path` already (a link too); nothing was written
  kFailed,   // it could not be created or written; `error` says why, nothing is left behind
};

NewFileResult WriteNewFile(const std::string& path, const std::string& text, std::string* error);

}  // namespace ferrule_host
