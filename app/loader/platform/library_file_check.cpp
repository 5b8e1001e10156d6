/*
 * Takes a file's size, opens it and hands both as a LibraryFileReader to the platform's
 * LibraryFormatProblem. The reader's bounds checks measure against that size, so offsets found in
 * the file are tested before they are used.
 */
#include "loader/platform/library_file_check.h"

#include <climits>

#include "loader/platform/file_facts.h"
#include "loader/platform/library_file_reader.h"

namespace ferrule_host {

bool LibraryFileReader::ReadAt(uint64_t offset, void* out, size_t size) {
  // fseek takes a long, 32 bits on Windows: a part past that is not read.
  if (!Holds(offset, size) || offset > uint64_t(LONG_MAX)) return false;
  if (std::fseek(file_, long(offset), SEEK_SET) != 0) return false;
  return std::fread(out, 1, size, file_) == size;
}

bool RangeInside(uint64_t address, uint64_t size, uint64_t start, uint64_t length) {
  // Subtracts instead of adding, so that huge values cannot wrap. With start 100, length 50,
  // address 120 and size 40, only 30 bytes remain, so it fails.
  return address >= start && address - start <= length && size <= length - (address - start);
}

bool LibraryFileReader::Holds(uint64_t offset, uint64_t size) const {
  return RangeInside(offset, size, 0, size_);
}

bool LibraryFileReader::HoldsTable(uint64_t offset, uint64_t count, uint64_t entrySize) const {
  // Divides because count * entrySize could overflow; entrySize must not be 0. After offset 40 of
  // 100 bytes, two 24-byte entries fit.
  return offset <= size_ && count <= (size_ - offset) / entrySize;
}

std::string LibraryFileReader::CutShort(const char* what) const {
  return "is only " + std::to_string(size_) + " bytes long, and " + what + " lie past the end";
}

std::string LibraryFileProblem(const std::string& path) {
  const std::optional<uint64_t> size = SizeOfFile(path);
  const FileHandle file = OpenFileForReading(path);
  if (!size || file == nullptr) return "cannot be read";
  LibraryFileReader reader(file.get(), *size);
  return LibraryFormatProblem(reader);
}

}  // namespace ferrule_host
