#include "quick_name_table.h"

#include <cstring>

namespace {

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;  // 2^64 over the golden ratio, odd

uint64_t Mixed(uint64_t hash, uint64_t word) {
  hash = (hash ^ word) * kMultiplier;
  return hash ^ (hash >> 29);
}

uint64_t Load64(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

uint64_t Load32(const char* bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

uint64_t Byte(char byte) {
  return static_cast<unsigned char>(byte);
}

// The bytes as words, each read whole: the last word overlaps the one before it, and a short
// name is read as two overlapping halves or its first, middle and last byte. For a given
// length the words tell every name apart, and the length is mixed in first.
uint64_t MixedBytes(const char* bytes, size_t size) {
  uint64_t hash = size * kMultiplier;
  if (size >= 8) {
    for (size_t at = 0; at + 8 < size; at += 8) hash = Mixed(hash, Load64(bytes + at));
    return Mixed(hash, Load64(bytes + size - 8));
  }
  if (size >= 4) return Mixed(hash, Load32(bytes) | (Load32(bytes + size - 4) << 32));
  if (size > 0) {
    return Mixed(hash,
                 Byte(bytes[0]) | (Byte(bytes[size / 2]) << 8) | (Byte(bytes[size - 1]) << 16));
  }
  return hash;
}

}  // namespace

QuickNameTable::QuickNameTable(std::pmr::memory_resource* memory, size_t firstSlots)
    : memory_(memory), first_slots_(firstSlots), names_(memory, firstSlots) {}

uint64_t QuickNameTable::QuickHash(std::string_view name) {
  uint64_t hash = MixedBytes(name.data(), name.size());
  // A finaliser of MurmurHash3: every bit of the state reaches the low bits, the table's home.
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdULL;
  return hash ^ (hash >> 33);
}

bool QuickNameTable::CountProbes(size_t probed) {
  probed_ += probed;
  return probed_ > 16 * names_.Size() + 64;
}

void QuickNameTable::BoundRuns() {
  if (keyed_) return;
  size_t allowed = 32;
  for (size_t slots = names_.Slots(); slots > 1; slots >>= 1) allowed += 16;
  if (names_.LongestRun() > allowed) SwitchToKeyedHash();
}

void QuickNameTable::Reset() {
  names_.Reset();
  probed_ = 0;
  keyed_ = false;
}

void QuickNameTable::SwitchToKeyedHash() {
  NameTable keyed(memory_, first_slots_);
  const size_t held = names_.Size();
  names_.ForEach([&keyed, held](const NameEntry& entry) {
    const size_t hash = NameTraits::Hash(entry.Name());
    const auto slot = keyed.Insert(entry.Name(), hash, [held] { return held; });
    *slot.first = NameEntry{entry.text, entry.length, hash, entry.view};
  });
  names_.Reset();
  names_ = std::move(keyed);
  keyed_ = true;
}
