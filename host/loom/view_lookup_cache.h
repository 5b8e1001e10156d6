// ViewLookupCache: the glass's last name lookups, keyed by the address of the name asked for
// (a panel asks with the same literal again and again), so that a repeated lookup costs a
// pointer and a text comparison instead of a hash. Private to loom (glass.cpp).
//
// An entry holds for one generation of the name index only: the caller passes the index's
// current generation, which changes whenever a view enters or leaves the index. Readers under
// the glass's read lock fill entries side by side: each entry is a sequence lock of atomics,
// and a writer that finds an entry being written leaves it. An address picks a set of four
// entries, so that the few names whose addresses share a set do not push each other out (with
// two, moving the panel's names elsewhere in its library made some of a refresh's fifty names
// push each other out and miss at every refresh).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class eView;

class ViewLookupCache {
 public:
  // The view that `name` gave in index generation `generation`, or null when no entry holds
  // it (the caller then looks in the index).
  eView* Find(const char* name, uint64_t generation) const;
  // Remembers that `name` gives `view` in `generation`. `key` is the index's own text of the
  // name (null-terminated), which must live as long as that generation does.
  void Remember(const char* name, const char* key, eView* view, uint64_t generation);

 private:
  struct Entry {
    std::atomic<uint32_t> sequence{0};  // odd while a writer fills the entry
    std::atomic<const char*> name{nullptr};
    std::atomic<const char*> key{nullptr};
    std::atomic<eView*> view{nullptr};
    std::atomic<uint64_t> generation{0};
  };
  static constexpr int kWays = 4;
  struct Set {
    Entry ways[kWays];
    std::atomic<uint8_t> next{0};  // the way the next new name takes
  };
  static constexpr int kSetBits = 5;
  // Room for the names one panel refresh asks for, with few of them sharing a set: 128
  // entries, which the glass's constructor zeroes in line (twice as many went through memset).
  static constexpr size_t kSets = size_t(1) << kSetBits;

  static size_t SetOf(const char* name);
  // The way of `set` that last held `name`, or null; read without the entries' sequence.
  static const Entry* WayOf(const Set& set, const char* name);
  static Entry& WayFor(Set& set, const char* name, uint64_t generation);
  static void Fill(Entry& entry, const char* name, const char* key, eView* view,
                   uint64_t generation);

  Set sets_[kSets];
};
