// The name table of the view index and the view builder: its quick hash reads every byte of a
// name, the table finds exactly the names put in, and names that the quick hash piles into one
// cluster, or lays side by side, turn it to the keyed hash, while ordinary names keep it quick.
#include "quick_name_table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory_resource>
#include <string>
#include <vector>

namespace {

// Every byte of names of every length up to three words counts: changing any one of them
// changes the hash (a byte that the word reads skipped would not).
TEST(QuickNameTable, QuickHashReadsEveryByte) {
  for (size_t length = 1; length <= 24; ++length) {
    const std::string name(length, 'a');
    const uint64_t hash = QuickNameTable::QuickHash(name);
    for (size_t at = 0; at < length; ++at) {
      std::string changed = name;
      changed[at] = 'b';
      EXPECT_NE(QuickNameTable::QuickHash(changed), hash) << "length " << length << ", byte " << at;
    }
  }
  EXPECT_NE(QuickNameTable::QuickHash(""), QuickNameTable::QuickHash(std::string(1, '\0')));
}

// Names "view<n>" whose quick homes in a table of `slots` are `first`, `first + step`, ...
// (`step` 0: all one home); a file could hold such names, since the quick hash has no key.
std::vector<std::string> NamesOfQuickHomes(size_t slots, size_t count, size_t step) {
  std::vector<std::string> names;
  size_t next = 0;
  for (size_t n = 0; names.size() < count; ++n) {
    std::string name = "view" + std::to_string(n);
    const size_t home = QuickNameTable::QuickHash(name) & (slots - 1);
    if (names.empty()) next = home;
    if (home != next) continue;
    names.push_back(std::move(name));
    next = (next + step) & (slots - 1);
  }
  return names;
}

// A panel's names, and the names of the benchmark's padding groups.
std::vector<std::string> OrdinaryNames() {
  std::vector<std::string> names;
  for (int n = 0; n < 90; ++n) names.push_back("control_" + std::to_string(n));
  for (int group = 0; group < 300; ++group) {
    names.push_back("padding_" + std::to_string(group));
    for (int label = 0; label < 9; ++label) {
      names.push_back("padding_" + std::to_string(group) + "_" + std::to_string(label));
    }
  }
  return names;
}

TEST(QuickNameTable, FindsExactlyTheNamesPutInAndTurnsKeyedWhenNamesCollide) {
  struct Case {
    const char* what;
    size_t slots;  // the first array, as big as the names need
    std::vector<std::string> names;
    bool keyed;  // the table has turned to the keyed hash once all are in and runs bounded
  };
  const Case cases[] = {
      {"a panel's and the benchmark's names", 128, OrdinaryNames(), false},
      {"names of one quick home", 128, NamesOfQuickHomes(128, 60, 0), true},
      {"names of quick homes side by side", 1024, NamesOfQuickHomes(1024, 600, 1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::pmr::monotonic_buffer_resource memory;
    QuickNameTable table(&memory, c.slots);
    const auto noHint = [] { return size_t(0); };
    for (size_t i = 0; i < c.names.size(); ++i) {
      const auto slot = table.Insert(c.names[i], noHint);
      ASSERT_TRUE(slot.second) << c.names[i];
      slot.first->view = reinterpret_cast<eView*>(i + 1);  // a tag per name, never used
    }
    table.BoundRuns();
    EXPECT_EQ(table.Keyed(), c.keyed);
    for (size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_FALSE(table.Insert(c.names[i], noHint).second) << c.names[i];
      const NameEntry* entry = table.Find(c.names[i]);
      ASSERT_NE(entry, nullptr) << c.names[i];
      EXPECT_EQ(entry->view, reinterpret_cast<eView*>(i + 1)) << c.names[i];
    }
    EXPECT_EQ(table.Find("not-put-in"), nullptr);
    table.Reset();
    EXPECT_FALSE(table.Keyed());
    EXPECT_EQ(table.Find(c.names.front()), nullptr);
  }
}

}  // namespace
