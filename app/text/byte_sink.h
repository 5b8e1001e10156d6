// Where a session's text goes, byte for byte: the run's output and its messages. Nothing in
// it needs the standard library's streams, so that the rooms writing to it build where no
// compiled streams exist. Write may be called with any split of the bytes; Flush marks a
// point where what was written should reach its reader (after every script line).
#pragma once

#include <string_view>

namespace ferrule_host {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::string_view bytes) = 0;
  virtual void Flush() {}
};

// `sink` given `text`, then itself: `Out(err) << "a" << name << '\n'` in place of a stream.
inline ByteSink& operator<<(ByteSink& sink, std::string_view text) {
  sink.Write(text);
  return sink;
}
inline ByteSink& operator<<(ByteSink& sink, char c) {
  sink.Write(std::string_view(&c, 1));
  return sink;
}

}  // namespace ferrule_host
