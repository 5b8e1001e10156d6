// A ByteSink that drops whatever it is given: for a session whose output nobody reads.
#pragma once

#include <string_view>

#include "text/byte_sink.h"

namespace ferrule_host {

class DiscardSink final : public ByteSink {
 public:
  void Write(std::string_view) override {}
};

}  // namespace ferrule_host
