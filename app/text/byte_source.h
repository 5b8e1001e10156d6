// Where a session script comes from, a few bytes at a time: a file, standard input, text in
// memory. Without the standard library's streams, as byte_sink.h.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace ferrule_host {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` (> 0) bytes into `buffer`: how many; 0 at the end or on a read error. A
  // source that reads what a user types returns at the end of each line, without waiting for
  // more.
  virtual size_t Read(char* buffer, size_t size) = 0;
};

// The bytes of a string, which the source copies.
class TextSource final : public ByteSource {
 public:
  explicit TextSource(std::string text) : text_(std::move(text)) {}
  size_t Read(char* buffer, size_t size) override {
    const size_t count = text_.copy(buffer, size, next_);
    next_ += count;
    return count;
  }

 private:
  std::string text_;
  size_t next_ = 0;
};

}  // namespace ferrule_host
