// kViewNameKey: the key of a view's "name" property, made once, as a FourCC. A FourCC key and
// the string of its four characters name the same variable; the FourCC form is read without
// measuring a string. Private to loom.
#pragma once

#include "sill/fourcc.h"
#include "sill/zrecord.h"

inline const zKey kViewNameKey(FourCC("name"));
