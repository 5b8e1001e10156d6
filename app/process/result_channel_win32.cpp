/*
 * Accepts a handle number only when the system reports a pipe behind it, and writes buffers in
 * bounded chunks until nothing is left.
 */
#include <windows.h>

#include <algorithm>

#include "process/result_channel.h"
#include "text/text_number.h"

namespace ferrule_host {

intptr_t OpenResultPipe(const std::string& number) {
  uint32_t value = 0;
  if (!ParseUInt32(number, &value)) return -1;
  const HANDLE pipe = reinterpret_cast<HANDLE>(uintptr_t(value));
  return GetFileType(pipe) == FILE_TYPE_PIPE ? intptr_t(value) : -1;
}

bool WriteAllToPipe(intptr_t pipe, const char* data, size_t size) {
  const HANDLE handle = reinterpret_cast<HANDLE>(pipe);
  while (size > 0) {
    DWORD written = 0;
    // WriteFile takes a 32-bit length, so the size is bounded before the cast: 3 MiB takes at
    // least three writes.
    const DWORD chunk = DWORD(std::min<size_t>(size, 1 << 20));
    if (!WriteFile(handle, data, chunk, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

}  // namespace ferrule_host
