// The lines of a session script, read safely: a script file must be a regular file of at
// most kMaxScriptBytes (a directory, a device, a pipe or a socket given by name is refused,
// so that nothing is read without end); standard input streams line by line without a size
// cap. Every line is capped at kMaxLineBytes. A UTF-8 byte-order mark at the very start is
// skipped. Lines end at '\n'; the last one may lack it.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <string>

#include "text/byte_source.h"
#if !defined(FERRULE_NO_STREAMS)
#include "text/stream_adapters.h"
#endif

namespace ferrule_host {

class ScriptReader {
 public:
  // Longest line accepted: every byte before its '\n' counts (a '\r' too).
  static constexpr size_t kMaxLineBytes = 64 * 1024;
  // Largest script file accepted.
  static constexpr size_t kMaxScriptBytes = 16 * 1024 * 1024;

  // The script file at `path` (UTF-8), or null and why not in `error` ("is a directory").
  static std::unique_ptr<ScriptReader> OpenFile(const std::string& path, std::string* error);
  // The lines of `in`, which must outlive the reader; no size cap.
  explicit ScriptReader(ByteSource& in) : in_(in), cap_(std::numeric_limits<size_t>::max()) {}
#if !defined(FERRULE_NO_STREAMS)
  // The same for a stream.
  explicit ScriptReader(std::istream& in)
      : ScriptReader(std::make_unique<StreamSource>(in), std::numeric_limits<size_t>::max()) {}
#endif

  enum class Result { kLine, kEnd, kFailed };
  // The next line, without its '\n', into `line`; kEnd after the last; kFailed with what is
  // wrong in `error` (a line over the cap, a file grown past its cap). A read error ends
  // the script as its end would.
  Result Next(std::string* line, std::string* error);

 private:
  ScriptReader(std::unique_ptr<ByteSource> owned, size_t cap)
      : owned_(std::move(owned)), in_(*owned_), cap_(cap) {}
  // The next byte, or -1 at the end.
  int NextByte();

  std::unique_ptr<ByteSource> owned_;  // null when reading a source of the caller's
  ByteSource& in_;
  size_t cap_;  // bytes the whole script may have
  size_t read_ = 0;
  char buffer_[4096];
  size_t buffered_ = 0;  // bytes in buffer_
  size_t next_ = 0;      // the next of them
};

}  // namespace ferrule_host
