#include "serve/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ferrule_host {

namespace {

// Writes all of `text` to `fd`; false, with errno set, when a write fails.
bool WriteAll(int fd, const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    const ssize_t written = ::write(fd, text.data() + at, text.size() - at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    at += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

NewFileResult WriteNewFile(const std::string& path, const std::string& text, std::string* error) {
  // O_EXCL fails on any link at `path`, dangling or not; O_NOFOLLOW says so twice.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return NewFileResult::kTaken;
    *error = std::strerror(errno);
    return NewFileResult::kFailed;
  }
  const bool written = WriteAll(fd, text);
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (written && closed) return NewFileResult::kWritten;
  *error = std::strerror(written ? errno : writeErrno);
  ::unlink(path.c_str());
  return NewFileResult::kFailed;
}

}  // namespace ferrule_host
