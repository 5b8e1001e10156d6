// The open-addressed table on its own, against a std::map, with hashes that make clusters
// and wrap around the end of the array.
#include "open_table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <memory_resource>
#include <random>

namespace {

struct IntEntry {
  int key;  // 0 in an empty slot
  int value;
};

// Keys hash as `Spread` says: the test picks how keys crowd together.
template <size_t (*Spread)(int)>
struct IntTraits {
  using Key = int;
  using Entry = IntEntry;
  static bool IsEmpty(const IntEntry& entry) { return entry.key == 0; }
  static size_t Hash(int key) { return Spread(key); }
  static size_t HashOf(const IntEntry& entry) { return Spread(entry.key); }
  static bool Matches(const IntEntry& entry, int key, size_t) { return entry.key == key; }
};

size_t Identity(int key) {
  return size_t(key);
}
size_t AllTheSame(int) {
  return 7;
}
size_t NearTheEnd(int key) {
  return 60 + size_t(key % 3);
}  // clusters that wrap at 64
size_t FewHomes(int key) {
  return size_t(key % 5) * 13;
}

template <typename Traits>
void ExpectSameAs(const OpenTable<Traits>& table, const std::map<int, int>& model, int keys) {
  ASSERT_EQ(table.Size(), model.size());
  for (int key = 1; key <= keys; ++key) {
    const IntEntry* entry = table.Find(key);
    const auto expected = model.find(key);
    ASSERT_EQ(entry != nullptr, expected != model.end()) << "key " << key;
    if (entry != nullptr) {
      EXPECT_EQ(entry->value, expected->second) << "key " << key;
    }
  }
  size_t visited = 0;
  table.ForEach([&](const IntEntry& entry) {
    ++visited;
    EXPECT_EQ(model.count(entry.key), 1u) << "key " << entry.key;
  });
  EXPECT_EQ(visited, model.size());
}

// Inserts and removes at random, checking the whole table against the model after each step.
template <typename Traits>
void InsertAndRemoveAtRandom(int keys, int steps) {
  std::pmr::monotonic_buffer_resource memory;
  OpenTable<Traits> table(&memory);
  std::map<int, int> model;
  std::mt19937 random(12345);
  for (int step = 0; step < steps; ++step) {
    const int key = 1 + int(random() % unsigned(keys));
    if (random() % 3 != 0) {
      const auto slot = table.Insert(key, Traits::Hash(key));
      ASSERT_EQ(slot.second, model.count(key) == 0) << "key " << key;
      if (slot.second) *slot.first = IntEntry{key, step};
      model.emplace(key, step);
    } else if (const IntEntry* entry = table.Find(key)) {
      table.Remove(entry);
      model.erase(key);
    }
    ExpectSameAs(table, model, keys);
    if (::testing::Test::HasFatalFailure()) return;
  }
  table.Reset();
  ExpectSameAs(table, {}, keys);
}

TEST(OpenTable, IdentityHashes) {
  InsertAndRemoveAtRandom<IntTraits<Identity>>(200, 3000);
}
TEST(OpenTable, EveryKeyInOneCluster) {
  InsertAndRemoveAtRandom<IntTraits<AllTheSame>>(40, 1500);
}
TEST(OpenTable, ClustersThatWrapAroundTheEnd) {
  InsertAndRemoveAtRandom<IntTraits<NearTheEnd>>(40, 1500);
}
TEST(OpenTable, FewHomesAcrossGrowth) {
  InsertAndRemoveAtRandom<IntTraits<FewHomes>>(150, 3000);
}

}  // namespace
