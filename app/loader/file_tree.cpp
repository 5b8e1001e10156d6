/*
 * Makes, copies and removes folder trees by recursion, with JoinPath building the paths and
 * file_facts.h doing the file system steps. Making and copying stop at the first failure and pass
 * false up; RemoveTree carries on past what it cannot remove.
 */
#include "loader/file_tree.h"

#include <cstdio>

#include "loader/file_path.h"
#include "loader/platform/file_facts.h"

namespace ferrule_host {

bool MakeFolders(const std::string& path) {
  if (path.empty() || KindOfFile(path) == FileKind::kDirectory) return !path.empty();
  const std::string parent = ParentFolder(path);
  // The climb ends at an empty parent or one equal to the path: "a/b" asks for "a", whose parent
  // is "".
  if (!parent.empty() && parent != path && !MakeFolders(parent)) return false;
  // A failed MakeFolder still counts when the folder is there by now, made by another process in
  // between.
  return MakeFolder(path) || KindOfFile(path) == FileKind::kDirectory;
}

bool CopyFileTo(const std::string& from, const std::string& to) {
  const FileHandle in = OpenFileForReading(from);
  if (in == nullptr) return false;
  FileHandle out = OpenFileForWriting(to);
  if (out == nullptr) return false;
  char buffer[1 << 14];
  size_t size = 0;
  while ((size = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
    if (std::fwrite(buffer, 1, size, out.get()) != size) return false;
  }
  const bool read = std::ferror(in.get()) == 0;
  // fclose writes out the last buffered bytes, so its result counts too; release() keeps the
  // handle from closing the file again.
  return std::fclose(out.release()) == 0 && read;
}

bool CopyFolderInto(const std::string& from, const std::string& to) {
  if (KindOfFile(from) != FileKind::kDirectory) return false;
  for (const FolderEntry& entry : EntriesOf(from)) {
    const std::string source = JoinPath(from, entry.name);
    const std::string target = JoinPath(to, entry.name);
    const bool folder = KindOfFile(source) == FileKind::kDirectory;
    if (folder ? !(MakeFolder(target) && CopyFolderInto(source, target))
               : !CopyFileTo(source, target)) {
      return false;
    }
  }
  return true;
}

void RemoveTree(const std::string& path) {
  // Tried before listing, so that a link to a folder goes as a link and what it names stays.
  if (RemoveFile(path)) return;
  for (const FolderEntry& entry : EntriesOf(path)) {
    const std::string inner = JoinPath(path, entry.name);
    if (entry.isFolder) {
      RemoveTree(inner);
    } else {
      RemoveFile(inner);
    }
  }
  RemoveEmptyFolder(path);
}

}  // namespace ferrule_host
