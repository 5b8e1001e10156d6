// zShortText: zString's assignment of short text, in line, for the loops that write many
// strings over others (a record's copy over its variables). zString befriends it.
#pragma once

#include <cstring>

#include "sill/zstring.h"

struct zShortText {
  // Writes `text`, of at most kInlineRoom bytes, over `to` as zString's assignment does: the
  // 16 bytes that the room of any string holds, inline or on the heap, and the length. A heap
  // block `to` has stays for its next long text. `to` and `text` are different strings.
  static void WriteOver(zString& to, const zString& text) {
    std::memcpy(to.text_, text.text_, sizeof to.inline_);
    to.length_ = text.length_;
  }
};
