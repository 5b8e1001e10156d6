// The reading that the library file checks of each platform share (library_file_check.h):
// a file read with plain reads at offsets, and the tests of parts against its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ferrule_host {

class LibraryFileReader {
 public:
  LibraryFileReader(std::FILE* file, uint64_t size) : file_(file), size_(size) {}

  uint64_t Size() const { return size_; }
  // `size` bytes from `offset` into `out`; false when the file ends before.
  bool ReadAt(uint64_t offset, void* out, size_t size);
  // The part of `size` bytes at `offset` lies inside the file.
  bool Holds(uint64_t offset, uint64_t size) const;
  // The `count` entries at `offset` into `out`; false when they do not lie in the file.
  template <class Entry>
  bool ReadTable(uint64_t offset, uint64_t count, std::vector<Entry>* out) {
    if (!HoldsTable(offset, count, sizeof(Entry))) return false;
    out->resize(count);
    return ReadAt(offset, out->data(), count * sizeof(Entry));
  }
  // The problem of a file cut short: "is only N bytes long, and `what` lie past the end".
  std::string CutShort(const char* what) const;

 private:
  // The part of `count` entries of `entrySize` bytes at `offset` lies inside the file.
  bool HoldsTable(uint64_t offset, uint64_t count, uint64_t entrySize) const;

  std::FILE* file_;  // the caller's, open for reading
  uint64_t size_;
};

// [address, address + size) lies in [start, start + length), without overflow.
bool RangeInside(uint64_t address, uint64_t size, uint64_t start, uint64_t length);

// What is wrong with the file as a shared library of this platform, "" when nothing is;
// one definition per platform.
std::string LibraryFormatProblem(LibraryFileReader& file);

}  // namespace ferrule_host
