#include "loader/platform/library_file_check.h"

#include <filesystem>
#include <system_error>

#include "loader/platform/library_file_reader.h"

namespace ferrule_host {

bool LibraryFileReader::ReadAt(uint64_t offset, void* out, size_t size) {
  if (!Holds(offset, size)) return false;
  file_.clear();
  file_.seekg(std::streamoff(offset));
  file_.read(static_cast<char*>(out), std::streamsize(size));
  return file_.gcount() == std::streamsize(size);
}

bool RangeInside(uint64_t address, uint64_t size, uint64_t start, uint64_t length) {
  return address >= start && address - start <= length && size <= length - (address - start);
}

bool LibraryFileReader::Holds(uint64_t offset, uint64_t size) const {
  return RangeInside(offset, size, 0, size_);
}

bool LibraryFileReader::HoldsTable(uint64_t offset, uint64_t count, uint64_t entrySize) const {
  return offset <= size_ && count <= (size_ - offset) / entrySize;
}

std::string LibraryFileReader::CutShort(const char* what) const {
  return "is only " + std::to_string(size_) + " bytes long, and " + what + " lie past the end";
}

std::string LibraryFileProblem(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::u8path(path);
  const uint64_t size = std::filesystem::file_size(file, error);
  std::ifstream stream(file, std::ios::binary);
  if (error || !stream) return "cannot be read";
  LibraryFileReader reader(stream, size);
  return LibraryFormatProblem(reader);
}

}  // namespace ferrule_host
