/*
 * Checks that a number given as text names an open pipe of this process, and writes whole buffers
 * to a pipe across short writes.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "process/result_channel.h"
#include "text/text_number.h"

namespace ferrule_host {

intptr_t OpenResultPipe(const std::string& number) {
  uint32_t fd = 0;
  struct stat info = {};
  if (!ParseUInt32(number, &fd) || fd > 65535 || fstat(int(fd), &info) != 0) return -1;
  return S_ISFIFO(info.st_mode) ? intptr_t(fd) : -1;
}

bool WriteAllToPipe(intptr_t pipe, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(int(pipe), data, size);
    // A signal that came before any byte was written is no failure: the same bytes are tried
    // again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= size_t(written);
  }
  return true;
}

}  // namespace ferrule_host
