// NameTable: view names to views in an OpenTable (open_table.h). NameTraits::Hash is sill's
// keyed hash (sill/process_hash.h), which names chosen in a file cannot make crowd one cluster
// of the linear probing; QuickNameTable (quick_name_table.h) hands the table hashes of its own
// and turns to the keyed one when names collide. The table borrows the names' text, which must
// outlive the entries. Private to loom (the glass's view index, the view builder's names).
#pragma once

#include <cstddef>
#include <string_view>

#include "open_table.h"
#include "sill/process_hash.h"

class eView;

struct NameEntry {
  const char* text;  // null in an empty slot
  size_t length;
  size_t hash;
  eView* view;

  std::string_view Name() const { return {text, length}; }
};

struct NameTraits {
  using Key = std::string_view;
  using Entry = NameEntry;
  static bool IsEmpty(const NameEntry& entry) { return entry.text == nullptr; }
  static size_t Hash(std::string_view name) {
    return static_cast<size_t>(sill::ProcessHash(name.data(), name.size()));
  }
  static size_t HashOf(const NameEntry& entry) { return entry.hash; }
  // The kept hash first: names of one length that share a cluster are told apart without
  // comparing their text.
  static bool Matches(const NameEntry& entry, std::string_view name, size_t hash) {
    return entry.hash == hash && entry.Name() == name;
  }
};

using NameTable = OpenTable<NameTraits>;
