// NoHandlerMemo: the views of a glass whose last ordinary change found no handler bound to
// their name, so that the next change of such a view skips reading its name and the handler
// filter. Private to loom (glass.cpp).
//
// An entry holds for one routing generation only: the glass changes it whenever a view enters
// or leaves its index (so a view deleted and another made at its address are told apart), a
// handler is bound or unbound, or a view is renamed by an ordinary set. Read and filled by the
// glass's dispatch of a change only, which runs under the glass's write lock that every change
// of a view holds.
#pragma once

#include <cstddef>
#include <cstdint>

class eView;

class NoHandlerMemo {
 public:
  // True when `view` was remembered in `generation`.
  bool Holds(const eView* view, uint64_t generation) const;
  // Remembers that `view` has no handler in `generation` (replacing what its slot held).
  void Remember(const eView* view, uint64_t generation);

 private:
  struct Entry {
    const eView* view = nullptr;
    uint64_t generation = 0;
  };
  static constexpr int kSlotBits = 8;
  static constexpr size_t kEntries = size_t(1) << kSlotBits;  // more than a refresh sets

  static size_t SlotOf(const eView* view);

  Entry entries_[kEntries];
};
