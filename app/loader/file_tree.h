// Folders made, copied and removed whole, on the calls of platform/file_facts.h, so that the
// Microsoft-ABI build, which has no compiled std::filesystem, has them too. Paths are UTF-8.
#pragma once

#include <string>

namespace ferrule_host {

// The folder `path` and those above it that are missing; true when it is a folder then.
bool MakeFolders(const std::string& path);
// The bytes of the file `from` (a link followed) in the new or emptied file `to`; false when
// either cannot be opened or a read or write fails.
bool CopyFileTo(const std::string& from, const std::string& to);
// What the folder `from` holds, folders with their contents and links followed, copied into
// the folder `to`; false, with what was copied so far left, at the first thing that fails.
bool CopyFolderInto(const std::string& from, const std::string& to);
// `path` and, when it is a folder, everything in it; a link is removed, never followed. What
// cannot be removed stays.
void RemoveTree(const std::string& path);

}  // namespace ferrule_host
