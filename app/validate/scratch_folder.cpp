#include "fuzz/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace {

std::string MakeFolder() {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) return "";
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::filesystem::path folder = base / ("ferrule-fuzz-" + std::to_string(random()));
    if (std::filesystem::create_directory(folder, error)) return folder.string();
  }
  return "";
}

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(ProcessTempFolder(), ignored);
}

}  // namespace

const std::string& ProcessTempFolder() {
  static const std::string folder = MakeFolder();
  // Registered after the folder's name is made, so the removal runs before the name goes.
  static const bool removal_registered = !folder.empty() && std::atexit(RemoveFolder) == 0;
  (void)removal_registered;
  return folder;
}

bool WriteTempFile(const std::string& name, const void* data, size_t size) {
  if (ProcessTempFolder().empty()) return false;
  std::ofstream file(std::filesystem::path(ProcessTempFolder()) / name,
                     std::ios::binary | std::ios::trunc);
  file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return bool(file);
}
