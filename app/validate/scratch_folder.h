// ScratchFolder: a new folder of its own below the system's temporary folder, removed with
// everything in it when the object goes.
#pragma once

#include <cstddef>
#include <string>

namespace ferrule_host {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder (UTF-8); empty when none could be made.
  const std::string& Path() const { return path_; }
  // The path of `name` in the folder.
  std::string File(const std::string& name) const;
  // Writes `size` bytes to `name` in the folder (its own folders made as needed), replacing
  // the file; false when it cannot.
  bool Write(const std::string& name, const void* data, size_t size) const;
  bool Write(const std::string& name, const std::string& text) const {
    return Write(name, text.data(), text.size());
  }

 private:
  std::string path_;
};

}  // namespace ferrule_host
