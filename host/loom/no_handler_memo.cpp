#include "no_handler_memo.h"

size_t NoHandlerMemo::SlotOf(const eView* view) {
  const uintptr_t words = reinterpret_cast<uintptr_t>(view) >> 3;  // records are 8-aligned
  return (words ^ (words >> 6)) % kEntries;
}

bool NoHandlerMemo::Holds(const eView* view, uint64_t generation) const {
  const Entry& entry = entries_[SlotOf(view)];
  return entry.view == view && entry.generation == generation;
}

void NoHandlerMemo::Remember(const eView* view, uint64_t generation) {
  entries_[SlotOf(view)] = Entry{view, generation};
}
