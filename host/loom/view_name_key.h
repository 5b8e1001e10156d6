// kViewNameKey: the key of a view's "name" property as a FourCC. A FourCC key and the string
// of its four characters name the same variable; the FourCC form is read without measuring a
// string. Private to loom.
#pragma once

#include <cstdint>

#include "sill/fourcc.h"

inline constexpr uint32_t kViewNameKey = FourCC("name");
