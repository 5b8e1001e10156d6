// The bytes of a file for zXML: one implementation on the POSIX file calls, one on the Win32
// file calls (both Windows builds; the Microsoft-ABI build's libc++ has no compiled streams).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace sill_detail {

// A growing buffer of bytes whose room is not zero-filled before a read writes it. One byte
// past Size() stays free, so that a reader may end the text with a terminator there. Data() is
// null until the first Room(); ReadFileBytes has always made room once when it returns.
class FileBytes {
 public:
  char* Data() { return data_.get(); }
  size_t Size() const { return size_; }
  // Where `more` bytes may go after Size(), with the spare byte after them; the bytes before
  // are kept.
  char* Room(size_t more);
  // Counts `got` more bytes (at most the `more` of the last Room) as read.
  void Grow(size_t got) { size_ += got; }

 private:
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Appends the whole file at `path` (UTF-8) to `bytes`: zXML::kOk, kCannotRead (no such file,
// not readable, a path that is not UTF-8) or kTooLarge (more than zXML::kMaxBytes). A file
// whose size is known is read with one read of that size and a byte more, to see its end;
// anything else (a pipe) in chunks.
int32_t ReadFileBytes(const char* path, FileBytes& bytes);

}  // namespace sill_detail
