// A sink of the session engine's C interface (engine/session_engine.h) onto a ByteSink, which
// must outlive the calls that use it.
#pragma once

#include "engine/session_engine.h"
#include "text/byte_sink.h"

namespace ferrule_host {

ferrule_engine_sink EngineSinkOf(ByteSink& sink);

}  // namespace ferrule_host
