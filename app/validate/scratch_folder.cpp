/*
 * Makes a randomly named folder, writes files below it and deletes the whole tree at destruction;
 * an empty path_ marks a folder that was never made.
 */
#include "validate/scratch_folder.h"

#include <cstdio>
#include <random>

#include "loader/file_path.h"
#include "loader/file_tree.h"
#include "loader/platform/file_facts.h"

namespace ferrule_host {

namespace {

std::string NewFolder() {
  const std::string base = TemporaryFolder();
  if (base.empty()) return "";
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string folder = JoinPath(base, "ferrule-" + std::to_string(random()));
    if (MakeFolder(folder)) return folder;
  }
  return "";
}

}  // namespace

ScratchFolder::ScratchFolder() : path_(NewFolder()) {}

ScratchFolder::~ScratchFolder() {
  if (!path_.empty()) RemoveTree(path_);
}

std::string ScratchFolder::File(const std::string& name) const {
  return JoinPath(path_, name);
}

bool ScratchFolder::Write(const std::string& name, const void* data, size_t size) const {
  if (path_.empty()) return false;
  const std::string path = File(name);
  if (!MakeFolders(ParentFolder(path))) return false;
  FileHandle file = OpenFileForWriting(path);
  if (file == nullptr || std::fwrite(data, 1, size, file.get()) != size) return false;
  // Buffered bytes may reach the disk only at fclose, so its result counts too; release() keeps
  // the handle from closing the file a second time.
  return std::fclose(file.release()) == 0;
}

}  // namespace ferrule_host
