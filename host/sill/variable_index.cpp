#include "variable_index.h"

namespace sill_detail {

namespace {

// The table stays at most half full, so that probe runs stay short.
size_t TableSizeFor(size_t names) {
  size_t size = 16;
  while (size < 2 * names) size *= 2;
  return size;
}

}  // namespace

// FNV-1a, cheap for the short names records have, with the high bits folded into the low
// ones that pick the slot.
uint32_t VariableIndex::Hash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash ^ (hash >> 15);
}

VariableIndex::VariableIndex(size_t expected)
    : slots_(TableSizeFor(expected)), mask_(slots_.size() - 1) {}

void VariableIndex::Insert(uint32_t position, uint32_t hash) {
  if (2 * (count_ + 1) > slots_.size()) Grow();
  Place(Slot{position, hash});
  ++count_;
}

void VariableIndex::Erase(uint32_t position, uint32_t hash) {
  size_t hole = Home(hash);
  while (slots_[hole].position != position) {
    if (slots_[hole].position == kNone) return;
    hole = (hole + 1) & mask_;
  }
  // Backward-shift deletion: each later slot of the run whose home is not between the hole
  // and itself moves into the hole, so every name stays reachable from its home.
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
  while (slots_[i].position != kNone) i = (i + 1) & mask_;
  slots_[i] = slot;
}

void VariableIndex::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.position != kNone) Place(slot);
  }
}

}  // namespace sill_detail
