/*
 * Ties a uniquely named temporary folder to the lifetime of an object, so a path it hands out is
 * valid only while that object lives.
 */
#include "bench/scratch_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "bench/file_text.h"

ScratchFolder::ScratchFolder() {
  // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds the
  // real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "ferrule-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::Write(const std::string& name, const std::string& text) const {
  const std::filesystem::path file = std::filesystem::path(path_) / name;
  std::error_code error;
  // A folder that already exists is not an error here.
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) throw std::runtime_error("cannot make " + file.parent_path().string());
  WriteWholeFile(file.string(), text);
  return file.string();
}
