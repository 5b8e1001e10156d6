// The standard library's streams as a ByteSink and a ByteSource, for the programs and tests
// that have them (header-only: a build without compiled streams never instantiates them).
// Each refers to a stream of the caller's, which must outlive it. A build without streams
// (FERRULE_NO_STREAMS) must not include it.
#pragma once

#if defined(FERRULE_NO_STREAMS)
#error "this build has no streams"
#endif

#include <istream>
#include <ostream>
#include <string_view>

#include "text/byte_sink.h"
#include "text/byte_source.h"

namespace ferrule_host {

class StreamSink final : public ByteSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  void Write(std::string_view bytes) override {
    out_.write(bytes.data(), std::streamsize(bytes.size()));
  }
  void Flush() override { out_.flush(); }

 private:
  std::ostream& out_;
};

// Reads byte by byte up to the end of a line, so that a line typed at a terminal runs at once.
class StreamSource final : public ByteSource {
 public:
  explicit StreamSource(std::istream& in) : in_(in) {}
  size_t Read(char* buffer, size_t size) override {
    std::streambuf* bytes = in_.rdbuf();
    size_t count = 0;
    while (count < size) {
      const int c = bytes->sbumpc();
      if (c == std::char_traits<char>::eof()) break;
      buffer[count++] = static_cast<char>(c);
      if (c == '\n') break;
    }
    return count;
  }

 private:
  std::istream& in_;
};

}  // namespace ferrule_host
