// The lines of a session script, read safely: a script file must be a regular file of at
// most kMaxScriptBytes (a directory, a device, a pipe or a socket given by name is refused,
// so that nothing is read without end); standard input streams line by line without a size
// cap. Every line is capped at kMaxLineBytes. A UTF-8 byte-order mark at the very start is
// skipped. Lines end at '\n'; the last one may lack it.
#pragma once

#include <cstddef>
#include <fstream>
#include <istream>
#include <memory>
#include <string>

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
  explicit ScriptReader(std::istream& in);

  enum class Result { kLine, kEnd, kFailed };
  // The next line, without its '\n', into `line`; kEnd after the last; kFailed with what is
  // wrong in `error` (a line over the cap, a file grown past its cap). A read error ends
  // the script as its end would.
  Result Next(std::string* line, std::string* error);

 private:
  ScriptReader(std::unique_ptr<std::ifstream> file, size_t cap);

  std::unique_ptr<std::ifstream> file_;  // null when reading a stream of the caller's
  std::istream& in_;
  size_t cap_;  // bytes the whole script may have
  size_t read_ = 0;
};

}  // namespace ferrule_host
