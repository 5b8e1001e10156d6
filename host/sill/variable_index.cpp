#include "variable_index.h"

namespace sill_detail {

namespace {

// The table stays at most half full, so that probe runs stay short.
size_t TableSizeFor(size_t names) {
  size_t size = 16;
  while (size < 2 * names) size *= 2;
  return size;
}

// Another key, as unrelated to `key` as a fresh draw for whoever knows neither.
HashKey NextKey(const HashKey& key) {
  return {key.k0 + 0x9e3779b97f4a7c15u, KeyedHash(key, "rekey")};
}

}  // namespace

VariableIndex::VariableIndex(size_t expected, const HashKey& hashKey)
    : key_(hashKey), slots_(TableSizeFor(expected)), mask_(slots_.size() - 1) {}

// The high half folded into the low one, which picks the slot.
uint32_t VariableIndex::Hash(std::string_view name) const {
  const uint64_t hash = KeyedHash(key_, name);
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

void VariableIndex::Add(const Slot& slot) {
  if (2 * (count_ + 1) > slots_.size()) Grow();
  Place(slot);
  ++count_;
}

void VariableIndex::Erase(uint32_t position, const IndexKey& key) {
  size_t hole = Home(key.hash);
  for (size_t probe = 0; slots_[hole].position != position; ++probe) {
    if (slots_[hole].position == kNone || probe == longest_) return;
    hole = (hole + 1) & mask_;
  }
  // Backward-shift deletion: each later slot of the run whose home is not between the hole
  // and itself moves into the hole, so every name stays reachable from its home, and no
  // name moves farther from it.
  for (size_t next = (hole + 1) & mask_; slots_[next].position != kNone;
       next = (next + 1) & mask_) {
    const size_t home = Home(slots_[next].hash);
    const bool stays = hole <= next ? hole < home && home <= next : hole < home || home <= next;
    if (stays) continue;
    slots_[hole] = slots_[next];
    hole = next;
  }
  slots_[hole] = Slot{};
  --count_;
}

void VariableIndex::Place(const Slot& slot) {
  size_t i = Home(slot.hash);
  size_t run = 0;
  for (; slots_[i].position != kNone; i = (i + 1) & mask_) ++run;
  slots_[i] = slot;
  if (run > longest_) longest_ = run;
}

void VariableIndex::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  longest_ = 0;
  for (const Slot& slot : old) {
    if (slot.position != kNone) Place(slot);
  }
}

std::vector<uint32_t> VariableIndex::TakeAllUnderNewKey() {
  std::vector<uint32_t> positions;
  positions.reserve(count_);
  for (Slot& slot : slots_) {
    if (slot.position != kNone) positions.push_back(slot.position);
    slot = Slot{};
  }
  key_ = NextKey(key_);
  longest_ = 0;
  ++rekeyings_;
  return positions;
}

}  // namespace sill_detail
