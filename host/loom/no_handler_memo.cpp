#include "no_handler_memo.h"

size_t NoHandlerMemo::SlotOf(const eView* view) {
  // Fibonacci hashing: the product's top bits depend on every bit of the address.
  const uint64_t product = uint64_t(reinterpret_cast<uintptr_t>(view)) * 0x9E3779B97F4A7C15ULL;
  return size_t(product >> (64 - kSlotBits));
}

bool NoHandlerMemo::Holds(const eView* view, uint64_t generation) const {
  const Entry& entry = entries_[SlotOf(view)];
  return entry.view == view && entry.generation == generation;
}

void NoHandlerMemo::Remember(const eView* view, uint64_t generation) {
  entries_[SlotOf(view)] = Entry{view, generation};
}
