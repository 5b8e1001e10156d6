// zString's text written in line by sill's own loops, where the exported members would be a
// call: short copies without the C library, new strings filled from text whose length sill
// has measured (the record code's names and values), and short text written over a string
// (a record's copy over its variables). zString befriends InlineText (sill only).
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

struct InlineText {
  // Gives `empty`, a string just made empty, the `size` bytes of `text`, which are not null
  // and hold no NUL. Text that fits inline is copied there (the room's NUL is already
  // there); longer text is assigned, which takes a block of the room it needs.
  static void Fill(zString& empty, const char* text, size_t size) {
    if (size > zString::kInlineRoom) return empty.AssignLong(text, size);
    MoveShort(empty.inline_, text, size);
    empty.length_ = size;
  }

  // Writes `text`, of at most kInlineRoom bytes, over `to` as zString's assignment does: the
  // 16 bytes that the room of any string holds, inline or on the heap, and the length. A heap
  // block `to` has stays for its next long text. `to` and `text` are different strings.
  static void WriteOver(zString& to, const zString& text) {
    std::memcpy(to.text_, text.text_, sizeof to.inline_);
    to.length_ = text.length_;
  }
};

}  // namespace sill_detail
