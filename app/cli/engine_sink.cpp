/*
 * Wraps a ByteSink as a context pointer with two plain functions that cast it back and forward to
 * Write and Flush.
 */
#include "cli/engine_sink.h"

#include <string_view>

namespace ferrule_host {

namespace {

void WriteToSink(void* context, const char* bytes, size_t size) {
  static_cast<ByteSink*>(context)->Write(std::string_view(bytes, size));
}

void FlushSink(void* context) {
  static_cast<ByteSink*>(context)->Flush();
}

}  // namespace

ferrule_engine_sink EngineSinkOf(ByteSink& sink) {
  return ferrule_engine_sink{&sink, WriteToSink, FlushSink};
}

}  // namespace ferrule_host
