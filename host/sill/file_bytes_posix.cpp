// ReadFileBytes on the POSIX file calls: a regular file is read with one read of its size and a
// byte more into a buffer that is not zero-filled first (no stream, no locale, no second buffer);
// anything else in chunks.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "file_bytes.h"
#include "sill/zxml.h"

namespace sill_detail {
namespace {

class OwnedDescriptor {
 public:
  explicit OwnedDescriptor(int descriptor) : descriptor_(descriptor) {}
  ~OwnedDescriptor() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  OwnedDescriptor(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
  int Get() const { return descriptor_; }

 private:
  int descriptor_;
};

// Appends what one read of at most `room` bytes gives: the count, or -1 on an error.
ssize_t AppendOneRead(int descriptor, size_t room, FileBytes& bytes) {
  char* into = bytes.Room(room);
  ssize_t got = 0;
  do {
    got = read(descriptor, into, room);
  } while (got < 0 && errno == EINTR);
  if (got > 0) bytes.Grow(static_cast<size_t>(got));
  return got;
}

}  // namespace

int32_t ReadFileBytes(const char* path, FileBytes& bytes) {
  const OwnedDescriptor file(open(path, O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return zXML::kCannotRead;
  constexpr size_t kChunk = 64 * 1024;
  struct stat status {};
  const bool sized = fstat(file.Get(), &status) == 0 && S_ISREG(status.st_mode);
  size_t room =
      sized ? static_cast<size_t>(std::min<off_t>(status.st_size, zXML::kMaxBytes)) + 1 : kChunk;
  for (;;) {
    const ssize_t got = AppendOneRead(file.Get(), room, bytes);
    if (got < 0) return zXML::kCannotRead;
    if (bytes.Size() > zXML::kMaxBytes) return zXML::kTooLarge;
    // A regular file read short has ended: no second read (and no room zero-filled for it).
    if (got == 0 || (sized && size_t(got) < room)) return zXML::kOk;
    room = kChunk;
  }
}

}  // namespace sill_detail
