// A ByteSink onto a sink of the engine's C interface (session_engine.h); the C sink is not
// owned and must outlive it.
#pragma once

#include <string_view>

#include "engine/session_engine.h"
#include "text/byte_sink.h"

namespace ferrule_host {

class CallbackSink final : public ByteSink {
 public:
  explicit CallbackSink(const ferrule_engine_sink& sink) : sink_(sink) {}
  void Write(std::string_view bytes) override {
    sink_.write(sink_.context, bytes.data(), bytes.size());
  }
  void Flush() override { sink_.flush(sink_.context); }

 private:
  const ferrule_engine_sink& sink_;
};

}  // namespace ferrule_host
