// Names written to flood a record index that hashes with unseeded FNV-1a (as sill's did):
// their slots in that index all fall into a few low slots, so that they all collide there.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sill_test {

// `count` distinct names ("f" and a number) whose unseeded FNV-1a slot, in a table of
// `tableSize` slots (a power of two), is below `lowSlots`.
std::vector<std::string> NamesCollidingUnderFnv(size_t count, size_t tableSize, size_t lowSlots);

}  // namespace sill_test
