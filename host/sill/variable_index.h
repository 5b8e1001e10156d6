// VariableIndex: a record's variables by name, for records too wide for a linear search.
// An open-addressing hash table (linear probing) of positions into the record's variable
// array; the record owns it, keeps it in step with the array and holds the names, which the
// index reaches through the `nameAt` callable it is given (`nameAt(position)` gives the name
// stored at a position as a std::string_view).
//
// No choice of names can make it slow: names are hashed with SipHash-1-3 under a random key
// (keyed_hash.h), and no name is placed more than kLongestRun slots past its home slot. A
// longer run, which chance alone all but never makes, has the table draw another key and
// place every name again; so a lookup looks at kLongestRun + 1 slots at most.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "keyed_hash.h"

namespace sill_detail {

// A name with its hash under an index's present key: valid until that index's next Insert.
struct IndexKey {
  std::string_view name;
  uint32_t hash;
};

class VariableIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;
  // The farthest a name may sit from its home slot.
  static constexpr size_t kLongestRun = 64;

  // Room for `expected` names before the table grows; names hashed under `hashKey` (tests
  // fix it; every record uses the process's random key).
  explicit VariableIndex(size_t expected, const HashKey& hashKey = ProcessHashKey());

  IndexKey KeyOf(std::string_view name) const { return {name, Hash(name)}; }

  // The position of `key.name`, or kNone.
  template <typename NameAt>
  uint32_t Find(const IndexKey& key, const NameAt& nameAt) const {
    size_t i = Home(key.hash);
    for (size_t probe = 0; probe <= longest_; ++probe, i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.position == kNone) return kNone;
      if (slot.hash == key.hash && nameAt(slot.position) == key.name) return slot.position;
    }
    return kNone;
  }

  // Enters `position`, whose name `key` is (it must not be in the index yet). `nameAt` must
  // already give that name at `position`: it is asked for every name when the table rekeys.
  template <typename NameAt>
  void Insert(uint32_t position, const IndexKey& key, const NameAt& nameAt) {
    Add(Slot{position, key.hash});
    while (longest_ > kLongestRun) {
      std::vector<uint32_t> positions = TakeAllUnderNewKey();
      for (const uint32_t at : positions) Place(Slot{at, Hash(nameAt(at))});
    }
  }

  void Erase(uint32_t position, const IndexKey& key);  // no-op when the position is not there

  // The farthest any name sits from its home slot now (at most kLongestRun).
  size_t LongestRun() const { return longest_; }
  // How often the table has drawn another key.
  size_t Rekeyings() const { return rekeyings_; }

 private:
  struct Slot {
    uint32_t position = kNone;
    uint32_t hash = 0;
  };
  uint32_t Hash(std::string_view name) const;
  void Add(const Slot& slot);    // grows the table when half full
  void Place(const Slot& slot);  // into the first free slot from its home
  void Grow();
  // Empties the table and draws its next key; the positions that were in it.
  std::vector<uint32_t> TakeAllUnderNewKey();
  size_t Home(uint32_t hash) const { return hash & mask_; }

  HashKey key_;
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t count_ = 0;
  size_t longest_ = 0;
  size_t rekeyings_ = 0;
};

}  // namespace sill_detail
