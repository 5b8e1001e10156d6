// SameBytes: whether two byte ranges of one length are equal, inline for the short names and
// values that records hold (a few loads, no call); longer ranges go to memcmp. Reads only the
// `length` bytes of each range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sill_detail {

template <typename Word>
Word LoadWord(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Up to 16 bytes as two words that overlap in the middle: the first and the last word.
inline bool SameBytes(const char* a, const char* b, size_t length) {
  if (length >= 8) {
    if (length > 16) return std::memcmp(a, b, length) == 0;
    return LoadWord<uint64_t>(a) == LoadWord<uint64_t>(b) &&
           LoadWord<uint64_t>(a + length - 8) == LoadWord<uint64_t>(b + length - 8);
  }
  if (length >= 4) {
    return LoadWord<uint32_t>(a) == LoadWord<uint32_t>(b) &&
           LoadWord<uint32_t>(a + length - 4) == LoadWord<uint32_t>(b + length - 4);
  }
  if (length == 0) return true;
  // One to three bytes: the first, the middle and the last cover them all.
  return a[0] == b[0] && a[length / 2] == b[length / 2] && a[length - 1] == b[length - 1];
}

}  // namespace sill_detail
