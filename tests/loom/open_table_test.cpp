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

size_t HomeSixtyTwo(int) {
  return 62;
}

// A run that wraps from the end of the array to its start is one run; an empty table has none.
TEST(OpenTable, LongestRunJoinsTheRunThatWrapsAroundTheEnd) {
  using Traits = IntTraits<HomeSixtyTwo>;
  std::pmr::monotonic_buffer_resource memory;
  OpenTable<Traits> table(&memory);  // 64 slots
  EXPECT_EQ(table.LongestRun(), 0u);
  for (int key = 1; key <= 5; ++key) *table.Insert(key, Traits::Hash(key)).first = IntEntry{key, 0};
  EXPECT_EQ(table.LongestRun(), 5u);  // slots 62, 63, 0, 1, 2
  for (int key = 6; key <= 7; ++key) *table.Insert(key, Traits::Hash(key)).first = IntEntry{key, 0};
  EXPECT_EQ(table.LongestRun(), 7u);
}

// Counts the arrays a table takes from it.
class CountingMemory : public std::pmr::memory_resource {
 public:
  int allocations = 0;

 private:
  void* do_allocate(size_t bytes, size_t alignment) override {
    ++allocations;
    return std::pmr::new_delete_resource()->allocate(bytes, alignment);
  }
  void do_deallocate(void* block, size_t bytes, size_t alignment) override {
    std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }
};

// A table told how many entries are coming takes its first array, then, once it outgrows it,
// one array of the final size; the hint is asked for only then, and a low one still lets the
// table grow as it must.
TEST(OpenTable, GrowsOnceToTheExpectedCount) {
  using Traits = IntTraits<Identity>;
  struct Case {
    int keys;
    size_t hint;
    int arrays;  // taken from memory in all
    int hints;   // times the hint was asked for
  };
  const Case cases[] = {
      {48, 5000, 1, 0},    // fits the first array of 64: no hint asked for
      {3000, 3000, 2, 1},  // the first array, then one of 4096
      {3000, 0, 7, 6},     // no real hint: 64, 128, ... 4096
      {3000, 100, 6, 5},   // a low hint: 64, 256, 512, ... 4096
  };
  for (const Case& c : cases) {
    CountingMemory memory;
    int hints = 0;
    {
      OpenTable<Traits> table(&memory);
      for (int key = 1; key <= c.keys; ++key) {
        const auto slot = table.Insert(key, Traits::Hash(key), [&] {
          ++hints;
          return c.hint;
        });
        ASSERT_TRUE(slot.second);
        *slot.first = IntEntry{key, -key};
      }
      std::map<int, int> model;
      for (int key = 1; key <= c.keys; ++key) model.emplace(key, -key);
      ExpectSameAs(table, model, c.keys);
    }
    EXPECT_EQ(memory.allocations, c.arrays) << c.keys << " keys, hint " << c.hint;
    EXPECT_EQ(hints, c.hints) << c.keys << " keys, hint " << c.hint;
  }
}

}  // namespace
