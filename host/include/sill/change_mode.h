// The change mode: the last argument of every record setter.
#pragma once

#include <cstdint>

// An ordinary change: whoever watches the record (a view's handler) is told.
constexpr int32_t kChangeOrdinary = 0;
// A silent change: nobody is told. The panel writes the properties that carry its own
// handlers this way so that none of its writes runs a handler.
constexpr int32_t kChangeSilent = 2;
