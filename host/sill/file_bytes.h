// The bytes of a file for zXML: one implementation on the standard library's streams, one on
// the Win32 file calls (for the Microsoft-ABI build, whose libc++ has no compiled streams).
#pragma once

#include <cstdint>
#include <string>

namespace sill_detail {

// Appends the whole file at `path` (UTF-8) to `bytes`: zXML::kOk, kCannotRead (no such file,
// not readable, a path that is not UTF-8) or kTooLarge (more than zXML::kMaxBytes). A file
// whose size is known is read with one read of that size and a byte more, to see its end;
// anything else (a pipe) in chunks.
int32_t ReadFileBytes(const char* path, std::string& bytes);

}  // namespace sill_detail
