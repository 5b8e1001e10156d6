// OpenTable: a hash table whose entries lie in one array (open addressing, linear probing,
// removal by shifting the entries after it back), so that a lookup mostly touches one place
// of memory and emptying the table costs nothing per entry. Private to loom.
//
// `Traits` gives: `Key`; `Entry`, trivially copyable, whose value-initialised form is the
// empty slot; `static bool IsEmpty(const Entry&)`; `static size_t Hash(const Key&)`;
// `static size_t HashOf(const Entry&)` (the hash of the entry's key, kept or recomputed);
// `static bool Matches(const Entry&, const Key&, size_t hash)` (`hash` is the key's). The array
// comes from `memory`, which must outlive the table (an arena may take it back only after Reset).
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory_resource>
#include <utility>
#include <vector>

template <typename Traits>
class OpenTable {
 public:
  using Key = typename Traits::Key;
  using Entry = typename Traits::Entry;

  // `firstSize`, a power of two, is the number of slots the first entry brings.
  explicit OpenTable(std::pmr::memory_resource* memory, size_t firstSize = kFirstSize)
      : slots_(memory), first_size_(firstSize) {}

  // The entry of `key`, or null. Valid until the table changes.
  const Entry* Find(const Key& key) const { return Find(key, Traits::Hash(key)); }
  // The same, for a key whose hash `hash` the caller made (as it did for Insert).
  const Entry* Find(const Key& key, size_t hash) const {
    if (used_ == 0) return nullptr;
    for (size_t at = hash & Mask();; at = (at + 1) & Mask()) {
      const Entry& entry = slots_[at];
      if (Traits::IsEmpty(entry)) return nullptr;
      if (Traits::Matches(entry, key, hash)) return &entry;
    }
  }
  // The entry of `key` and false when there is one; otherwise the empty slot for it and
  // true: the caller fills it with an entry of `key` (hash `hash`) before the table is used
  // again.
  std::pair<Entry*, bool> Insert(const Key& key, size_t hash) {
    return Insert(key, hash, [] { return size_t(0); });
  }
  // As Insert, for a caller that can tell how many entries the table is to hold: should the
  // table outgrow its first array, it grows at once to the size for `expectedCount()` entries,
  // a hint asked for only then (the table grows as it needs all the same).
  template <typename ExpectedCount>
  std::pair<Entry*, bool> Insert(const Key& key, size_t hash, ExpectedCount&& expectedCount) {
    if ((used_ + 1) * 4 > slots_.size() * 3) Grow(slots_.empty() ? 0 : expectedCount());
    for (size_t at = hash & Mask();; at = (at + 1) & Mask()) {
      Entry& entry = slots_[at];
      if (Traits::IsEmpty(entry)) {
        ++used_;
        return {&entry, true};
      }
      if (Traits::Matches(entry, key, hash)) return {&entry, false};
    }
  }
  // Takes out `entry`, one of this table's (from Find or Insert, not changed since).
  void Remove(const Entry* entry) {
    size_t gap = size_t(entry - slots_.data());
    for (size_t at = (gap + 1) & Mask(); !Traits::IsEmpty(slots_[at]); at = (at + 1) & Mask()) {
      // An entry may fill the gap when the gap lies on its probe path: from its home to it.
      const size_t home = Traits::HashOf(slots_[at]) & Mask();
      if (((at - home) & Mask()) >= ((at - gap) & Mask())) {
        slots_[gap] = slots_[at];
        gap = at;
      }
    }
    slots_[gap] = Entry();
    --used_;
  }
  // Empties the table and gives its array back to `memory`.
  void Reset() {
    std::pmr::vector<Entry>(slots_.get_allocator()).swap(slots_);
    used_ = 0;
  }
  size_t Size() const { return used_; }
  // The size of the array (0 before the first entry).
  size_t Slots() const { return slots_.size(); }
  // The most entries that lie next to each other without an empty slot between them: the
  // furthest a search can probe.
  size_t LongestRun() const {
    size_t longest = 0;
    size_t run = 0;
    size_t first = 0;  // the run at the start of the array, which the one at its end continues
    bool atStart = true;
    for (const Entry& entry : slots_) {
      if (!Traits::IsEmpty(entry)) {
        longest = std::max(longest, ++run);
        continue;
      }
      if (atStart) first = run;
      atStart = false;
      run = 0;
    }
    return atStart ? used_ : std::max(longest, first + run);
  }
  // How many slots past its home `entry`, one of this table's, lies; `hash` is its key's.
  size_t ProbeLength(const Entry* entry, size_t hash) const {
    return (size_t(entry - slots_.data()) - hash) & Mask();
  }
  // Calls `visit` on every entry; `visit` must not change the table.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (const Entry& entry : slots_) {
      if (!Traits::IsEmpty(entry)) visit(entry);
    }
  }

 private:
  static constexpr size_t kFirstSize = 64;  // a power of two, as every size is
  static_assert((kFirstSize & (kFirstSize - 1)) == 0);

  size_t Mask() const { return slots_.size() - 1; }

  // The next size up, or the first size, or larger still when `expected` entries need it.
  void Grow(size_t expected) {
    size_t size = slots_.empty() ? first_size_ : slots_.size() * 2;
    while (expected * 4 > size * 3) size *= 2;
    MoveTo(size);
  }

  // Moves the entries into a new array of `size` slots, a power of two that holds them. Out of
  // line: tables mostly keep their first array.
  [[gnu::noinline]] void MoveTo(size_t size) {
    std::pmr::vector<Entry> old(slots_.get_allocator());
    old.swap(slots_);
    slots_.resize(size);
    for (const Entry& entry : old) {
      if (Traits::IsEmpty(entry)) continue;
      size_t at = Traits::HashOf(entry) & Mask();
      while (!Traits::IsEmpty(slots_[at])) at = (at + 1) & Mask();
      slots_[at] = entry;
    }
  }

  std::pmr::vector<Entry> slots_;
  size_t used_ = 0;
  size_t first_size_;
};
