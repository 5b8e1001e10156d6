// NameSummary: what a record without an index knows of its names in one word, so that a
// lookup of a name it does not hold (every set on a fresh record) mostly ends without a
// search. Bit 0 is always set (it tells the summary from an index pointer, which is even);
// each name sets the bit NameBits gives. A name whose bit is not set is not in the record; one
// whose bit is set may be, and the search tells.
//
// The hash is a plain multiply, not keyed: names chosen to share bits only make their lookups
// search, as every lookup of a record of at most zRecord::kIndexThreshold names did before.
// [thread-safe] Pure functions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "same_bytes.h"

namespace sill_detail {

// A summary of no names.
constexpr uint64_t kNoNames = 1;
// A summary that rules out no name: every lookup searches.
constexpr uint64_t kAnyNames = ~uint64_t(0);

// Up to 16 bytes of the name in one word: its first and last bytes, which a FourCC (four
// bytes, most names) gives in one load.
inline uint64_t NameWord(const char* name, size_t length) {
  if (length >= 4) {
    if (length < 8) {
      return uint64_t(LoadWord<uint32_t>(name)) << 32 | LoadWord<uint32_t>(name + length - 4);
    }
    return LoadWord<uint64_t>(name) ^ LoadWord<uint64_t>(name + length - 8) * 0xff51afd7ed558ccdu;
  }
  if (length == 0) return 0;
  return uint64_t(uint8_t(name[0])) | uint64_t(uint8_t(name[length / 2])) << 8 |
         uint64_t(uint8_t(name[length - 1])) << 16;
}

// The bit of a name, picked by the top six bits of a multiplicative hash (one bit does better
// than two for the twenty or so names of a settings track: fewer instructions, as few misses
// let through).
inline uint64_t NameBits(const char* name, size_t length) {
  const uint64_t hash = (NameWord(name, length) + length) * 0x9e3779b97f4a7c15u;
  return uint64_t(1) << (hash >> 58);
}

// False when a record of `summary` cannot hold a name of `bits`.
inline bool MayHold(uint64_t summary, uint64_t bits) {
  return (summary & bits) == bits;
}

}  // namespace sill_detail
