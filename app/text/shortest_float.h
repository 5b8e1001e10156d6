// The shortest decimal of a single-precision number: what a reader needs to get the same
// float back, without the digits of its double ("29.97", not "29.969999313354492").
#pragma once

#include <string>

namespace ferrule_host {

// The fewest significant digits (1 to 9) that read back, as a float, to `value`; finite
// values only (printf's %g form: "29.97", "1e+10", "0.5"). Uses the C library only, so
// every build (the Microsoft-ABI one too) gives the same text.
std::string ShortestFloatText(float value);

}  // namespace ferrule_host
