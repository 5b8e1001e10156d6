// KeyOf<FourCC("valu")>(): the record key of a FourCC, made once and passed by value from
// then on. Making a key at each use is a call into the record library, and a refresh or a
// harvest reads and writes a few dozen keys.
#pragma once

#include <cstdint>

#include "sill/zrecord.h"

// A function-local static: made once, safely from any thread, and never changed after.
template <uint32_t kCode>
const zKey& KeyOf() {
  static const zKey key(kCode);
  return key;
}
