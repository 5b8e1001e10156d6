// VariableIndex: a record's variables by name, for records too wide for a linear search.
// An open-addressing hash table (linear probing) of positions into the record's variable
// array; the record owns it, keeps it in step with the array and holds the names, which the
// index reaches through the `nameAt` callable it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sill_detail {

class VariableIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  static uint32_t Hash(std::string_view name);

  // Room for `expected` names before the table grows.
  explicit VariableIndex(size_t expected);

  // The position of `name` (whose Hash is `hash`), or kNone. `nameAt(position)` gives the
  // name stored at a position as a std::string_view.
  template <typename NameAt>
  uint32_t Find(std::string_view name, uint32_t hash, const NameAt& nameAt) const {
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.position == kNone) return kNone;
      if (slot.hash == hash && nameAt(slot.position) == name) return slot.position;
    }
  }

  void Insert(uint32_t position, uint32_t hash);  // the name must not be in the index yet
  void Erase(uint32_t position, uint32_t hash);   // no-op when the position is not there

 private:
  struct Slot {
    uint32_t position = kNone;
    uint32_t hash = 0;
  };
  void Place(const Slot& slot);  // into the first free slot from its home
  void Grow();
  size_t Home(uint32_t hash) const { return hash & mask_; }

  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t count_ = 0;
};

}  // namespace sill_detail
