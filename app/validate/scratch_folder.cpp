#include "validate/scratch_folder.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace ferrule_host {

namespace {

std::string MakeFolder() {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) return "";
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::filesystem::path folder = base / ("ferrule-" + std::to_string(random()));
    if (std::filesystem::create_directory(folder, error)) return folder.u8string();
  }
  return "";
}

}  // namespace

ScratchFolder::ScratchFolder() : path_(MakeFolder()) {}

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::u8path(path_), ignored);
}

std::string ScratchFolder::File(const std::string& name) const {
  return (std::filesystem::u8path(path_) / std::filesystem::u8path(name)).u8string();
}

bool ScratchFolder::Write(const std::string& name, const void* data, size_t size) const {
  if (path_.empty()) return false;
  const std::filesystem::path path = std::filesystem::u8path(File(name));
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return bool(file);
}

}  // namespace ferrule_host
