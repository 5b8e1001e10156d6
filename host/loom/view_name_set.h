// ViewNameSet: the view names a builder has met, to refuse a name met twice. Private to loom
// (the view builder).
//
// Hashing. Names are hashed first by a quick hash of their bytes, which costs a fraction of the
// keyed one (sill/process_hash.h) but which names chosen in a file could make collide. The set
// counts the slots its inserts probe; once they pass a small multiple of the names held (what
// colliding names cause, and a quick hash with names it spreads does not), it hashes every name
// again by the keyed hash and keeps to that, so that no choice of names makes the set's work
// grow faster than its names.
//
// Memory. The set borrows the names' text, which must outlive it; its table comes from
// `memory`, which must outlive it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <string_view>

#include "name_table.h"

class ViewNameSet {
 public:
  // `firstSlots`, a power of two, is the size of the table's first array.
  ViewNameSet(std::pmr::memory_resource* memory, size_t firstSlots);

  // Remembers `name`; false when it was met before. Should the table outgrow its first array,
  // it grows at once to hold `expectedCount()` names (see OpenTable::Insert).
  template <typename ExpectedCount>
  bool Insert(std::string_view name, ExpectedCount&& expectedCount) {
    const size_t hash = keyed_ ? NameTraits::Hash(name) : QuickHash(name);
    const auto slot = names_.Insert(name, hash, expectedCount);
    if (!slot.second) return false;
    *slot.first = NameEntry{name.data(), name.size(), hash, nullptr};
    if (!keyed_) CountProbes(names_.ProbeLength(slot.first, hash));
    return true;
  }
  // True once the set hashes by the keyed hash.
  bool Keyed() const { return keyed_; }

  // The quick hash of `name`: its bytes a word at a time, multiplied and mixed.
  static uint64_t QuickHash(std::string_view name);

 private:
  // Probed slots past which the set turns to the keyed hash, for `held` names.
  static size_t ProbeAllowance(size_t held) { return 16 * held + 64; }
  void CountProbes(size_t probed);
  void SwitchToKeyedHash();

  std::pmr::memory_resource* memory_;
  size_t first_slots_;
  NameTable names_;
  size_t probed_ = 0;  // slots probed past the home by the inserts so far, while quick
  bool keyed_ = false;
};
