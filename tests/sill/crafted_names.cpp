#include "crafted_names.h"

#include <cstdint>

namespace sill_test {

namespace {

// The hash the index used: FNV-1a with its high bits folded into the low ones.
uint32_t FoldedFnv1a(const std::string& name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash ^ (hash >> 15);
}

}  // namespace

std::vector<std::string> NamesCollidingUnderFnv(size_t count, size_t tableSize, size_t lowSlots) {
  std::vector<std::string> names;
  names.reserve(count);
  for (uint64_t n = 0; names.size() < count; ++n) {
    std::string name = "f" + std::to_string(n);
    if ((FoldedFnv1a(name) & (tableSize - 1)) < lowSlots) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace sill_test
