// BuiltNameHash: the keyed hash of a view's name, taken once by the view builder (which hashes
// every name to refuse a repeated one) and handed on to the glass's name index through the
// view. Private to loom (phoenix.cpp, view_index.cpp).
//
// What keeps it valid: the view keeps the bytes it hashed beside the hash, and Of hands the
// kept hash out only for a name of exactly those bytes; any other name, a view renamed after
// it was built included, is hashed anew. The hash depends on the bytes alone (the process's
// key never changes), so a kept hash can never disagree with a fresh one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "loom/view.h"
#include "name_table.h"

struct BuiltNameHash {
  // Keeps `hash`, NameTraits::Hash of `name`, on `view`; a name too long for the view's room
  // is not kept.
  static void Keep(eView& view, std::string_view name, size_t hash) {
    if (name.empty() || name.size() > eView::kHashedNameRoom) return;
    std::memcpy(view.hashed_name_, name.data(), name.size());
    view.hashed_name_hash_ = hash;
    view.hashed_name_length_ = static_cast<uint8_t>(name.size());
  }
  // NameTraits::Hash of `name`, which is the view's name now: the kept one when it was taken
  // of these bytes, else a fresh one.
  static size_t Of(const eView& view, std::string_view name) {
    const bool kept = view.hashed_name_length_ != 0 && view.hashed_name_length_ == name.size() &&
                      std::memcmp(view.hashed_name_, name.data(), name.size()) == 0;
    return kept ? static_cast<size_t>(view.hashed_name_hash_) : NameTraits::Hash(name);
  }
};
