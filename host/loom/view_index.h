// ViewIndex: the views of a glass: every view that points back at it, and the named ones by
// name (the first view of a name wins). Private to loom (glass.cpp): the glass's write lock
// guards changes, its read lock guards reads.
//
// Memory. The tables (open_table.h) and the copies of the names live in an arena of the
// index, which starts inside the index (a panel's worth costs no allocation) and goes at once
// when the index empties (Clear, or Remove of its last view). A single Remove frees nothing,
// so the arena holds at most what the views indexed since the index was last empty took.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <string_view>

#include "open_table.h"
#include "quick_name_table.h"
#include "sill/zrecord.h"

class ViewIndex {
 public:
  ViewIndex() = default;
  ViewIndex(const ViewIndex&) = delete;
  ViewIndex& operator=(const ViewIndex&) = delete;

  // Adds `view`, under its name when it has one that no indexed view has yet (the name's text
  // is copied: renaming the view later leaves its entry under the old name). `tree` is the tree
  // being indexed: should the tables have to grow, they grow at once to hold all its records.
  void Add(eView& view, const zRecord& tree);
  // Bounds the probes of every later search by name (QuickNameTable::BoundRuns); call once a
  // tree's views are in, before the index is searched.
  void BoundRuns();
  // Takes `view` out, and its name's entry when that gives `view`; nothing when it is not in.
  void Remove(eView& view);
  // Takes every view out.
  void Clear();
  // The view of `name`, or null. When found, `*key` is the index's own copy of the name,
  // null-terminated, valid until the view leaves the index.
  eView* Find(std::string_view name, const char** key) const;
  // Calls `visit` on every view of the index; `visit` must not change the index.
  template <typename Visit>
  void ForEachView(Visit&& visit) const {
    views_.ForEach([&visit](const ViewEntry& entry) { visit(*entry.view); });
  }

 private:
  struct ViewEntry {
    eView* view;  // null in an empty slot
  };
  struct ViewTraits {
    using Key = const eView*;
    using Entry = ViewEntry;
    static bool IsEmpty(const ViewEntry& entry) { return entry.view == nullptr; }
    static size_t Hash(const eView* view) {
      // The address's bits mixed (a finaliser of MurmurHash3), so that aligned addresses
      // spread over the table.
      uint64_t bits = reinterpret_cast<uintptr_t>(view);
      bits ^= bits >> 33;
      bits *= 0xff51afd7ed558ccdULL;
      bits ^= bits >> 33;
      return size_t(bits);
    }
    static size_t HashOf(const ViewEntry& entry) { return Hash(entry.view); }
    static bool Matches(const ViewEntry& entry, const eView* view, size_t) {
      return entry.view == view;
    }
  };

  // Slots for a panel's worth of views (up to 96), so that its tables never grow: both
  // tables and the names' copies fit the first memory.
  static constexpr size_t kFirstSlots = 128;

  // Left uninitialised: the arena writes before it reads.
  std::array<std::byte, 8192> first_memory_;
  std::pmr::monotonic_buffer_resource memory_{first_memory_.data(), first_memory_.size()};
  OpenTable<ViewTraits> views_{&memory_, kFirstSlots};
  QuickNameTable by_name_{&memory_, kFirstSlots};
  size_t expected_views_ = 0;  // the records of the tree being indexed, once counted; 0 before
};
