// QuickNameTable: view names to views in a NameTable (name_table.h), hashed first by a quick
// hash and by the process's keyed hash once names collide. Private to loom (the glass's view
// index, the view builder's names).
//
// Hashing. The quick hash reads a name's bytes a word at a time, a fraction of the cost of the
// keyed hash (sill/process_hash.h), but names chosen in a file could make it collide. Two
// guards turn the table to the keyed hash, rehashing every name, for good (until Reset):
// - the slots that inserts probe past their homes pass 16 per name held plus 64 (names that
//   pile into one cluster do that; names the quick hash spreads do not), so that no choice of
//   names makes inserting grow faster than the names;
// - BoundRuns, called once a batch of inserts is in, meets a run of entries longer than
//   32 plus 16 per doubling of the table (names whose homes lie next to each other make one
//   without long probes; spread names make one of that length next to never), so that no
//   search, of a present or a missing name, probes further.
//
// Memory. Entries borrow the text of the names inserted, which must outlive them unless the
// caller points an entry's text at a copy of the same name. The table comes from `memory`,
// which must outlive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <string_view>
#include <utility>

#include "name_table.h"

class QuickNameTable {
 public:
  // `firstSlots`, a power of two, is the size of the table's first array.
  QuickNameTable(std::pmr::memory_resource* memory, size_t firstSlots);

  // The entry of `name`, or null. Valid until the table changes.
  const NameEntry* Find(std::string_view name) const { return names_.Find(name, HashOf(name)); }
  // The entry of `name` and false when there is one; otherwise a new entry of `name` (its text
  // borrowed from `name`, no view) and true: the caller may point its text at a copy of the
  // same name, and sets its view. Should the table outgrow its first array, it grows at once
  // to hold `expectedCount()` names (OpenTable::Insert).
  template <typename ExpectedCount>
  std::pair<NameEntry*, bool> Insert(std::string_view name, ExpectedCount&& expectedCount) {
    const size_t hash = HashOf(name);
    const auto slot = names_.Insert(name, hash, expectedCount);
    if (!slot.second) return slot;
    *slot.first = NameEntry{name.data(), name.size(), hash, nullptr};
    if (keyed_ || !CountProbes(names_.ProbeLength(slot.first, hash))) return slot;
    SwitchToKeyedHash();
    return {const_cast<NameEntry*>(Find(name)), true};
  }
  // Takes out `entry`, one of this table's (from Find or Insert, not changed since).
  void Remove(const NameEntry* entry) { names_.Remove(entry); }
  // Empties the table and gives its array back; it hashes by the quick hash again.
  void Reset();
  // Turns the table to the keyed hash when the quick one left a run of entries longer than the
  // table's size allows (see Hashing). Call once a batch of inserts is in, before searching.
  void BoundRuns();
  size_t Size() const { return names_.Size(); }
  // True once the table hashes by the keyed hash.
  bool Keyed() const { return keyed_; }

  // The quick hash of `name`.
  static uint64_t QuickHash(std::string_view name);

 private:
  size_t HashOf(std::string_view name) const {
    return keyed_ ? NameTraits::Hash(name) : size_t(QuickHash(name));
  }
  // Adds the slots an insert probed; true when the inserts so far probed too many.
  bool CountProbes(size_t probed);
  void SwitchToKeyedHash();

  std::pmr::memory_resource* memory_;
  size_t first_slots_;
  NameTable names_;
  size_t probed_ = 0;  // slots probed past their homes by the inserts since the last Reset
  bool keyed_ = false;
};
