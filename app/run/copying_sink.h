// A sink that passes every byte on to another and keeps a copy: the message a step wrote
// on standard error, to repeat it in the JSON output. Not thread-safe.
#pragma once

#include <string>
#include <string_view>

#include "text/byte_sink.h"

namespace ferrule_host {

class CopyingSink final : public ByteSink {
 public:
  // `to` must outlive the sink.
  explicit CopyingSink(ByteSink& to) : to_(to) {}
  void Write(std::string_view bytes) override {
    to_.Write(bytes);
    copy_.append(bytes);
  }
  void Flush() override { to_.Flush(); }
  // Everything written so far.
  const std::string& Copy() const { return copy_; }

 private:
  ByteSink& to_;
  std::string copy_;
};

}  // namespace ferrule_host
