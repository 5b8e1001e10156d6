// A new temporary folder for the files a run makes; removed with everything in it when the
// object goes.
#pragma once

#include <string>

class ScratchFolder {
 public:
  // Throws std::runtime_error when the folder cannot be made.
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }
  // Writes `text` to `name` (a path inside the folder, its folders made as needed) and
  // returns the file's full path. Throws std::runtime_error when it cannot.
  std::string Write(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};
