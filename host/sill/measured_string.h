// Short copies without a call into the C library, and new strings filled from text whose
// length sill has measured: the record code makes its names and values this way, in line,
// where the exported constructor would be a call and a search for the NUL (sill only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sill/zstring.h"

namespace sill_detail {

constexpr size_t kShortMove = 16;

// Moves `size` bytes, at most kShortMove: two copies of a fixed size that overlap in the
// middle, every byte read before any is written, so the two ranges may overlap. Most names,
// values and tags are this short.
inline void MoveShort(char* to, const char* from, size_t size) {
  if (size >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + size - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + size - 8, &tail, 8);
  } else if (size >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + size - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + size - 4, &tail, 4);
  } else if (size > 0) {
    const char first = from[0];
    const char middle = from[size / 2];
    const char last = from[size - 1];
    to[0] = first;
    to[size / 2] = middle;
    to[size - 1] = last;
  }
}

struct MeasuredString {
  // Gives `empty`, a string just made empty, the `size` bytes of `text`, which are not null
  // and hold no NUL. Text that fits inline is copied there (the room's NUL is already
  // there); longer text is assigned, which takes a block of the room it needs.
  static void Fill(zString& empty, const char* text, size_t size) {
    if (size > zString::kInlineRoom) return empty.AssignLong(text, size);
    MoveShort(empty.inline_, text, size);
    empty.length_ = size;
  }
};

}  // namespace sill_detail
