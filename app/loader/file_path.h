// Paths as text (UTF-8), taken apart and put together the way the platform spells them:
// '/' on POSIX; '\\' or '/' on Windows, which writes '\\' and also knows drive names ("C:").
// Without std::filesystem, which the Microsoft-ABI build has no compiled part of.
#pragma once

#include <string>

namespace ferrule_host {

// `name` relative to the folder `base`: `name` itself when it is absolute or `base` is "".
std::string JoinPath(const std::string& base, const std::string& name);
// The last step of `path`, after its last separator: "" when it ends with one.
std::string FileName(const std::string& path);
// The folder part of `path`: "" for a bare name, the root for a name at the root.
std::string ParentFolder(const std::string& path);
// `path` without "." and "name/.." steps or repeated separators, written with the platform's
// separator; "." when nothing is left.
std::string NormalPath(const std::string& path);

}  // namespace ferrule_host
