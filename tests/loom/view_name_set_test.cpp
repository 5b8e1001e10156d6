// The view builder's set of names: its quick hash reads every byte of a name, the set refuses
// exactly the names met before, and names that the quick hash piles into one cluster turn the
// set to the keyed hash, while ordinary names keep it quick.
#include "view_name_set.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory_resource>
#include <string>
#include <vector>

namespace {

constexpr size_t kSlots = 128;  // the builder's first table

// Every byte of names of every length up to three words counts: changing any one of them
// changes the hash (a byte that the word reads skipped would not).
TEST(ViewNameSet, QuickHashReadsEveryByte) {
  for (size_t length = 1; length <= 24; ++length) {
    const std::string name(length, 'a');
    const uint64_t hash = ViewNameSet::QuickHash(name);
    for (size_t at = 0; at < length; ++at) {
      std::string changed = name;
      changed[at] = 'b';
      EXPECT_NE(ViewNameSet::QuickHash(changed), hash) << "length " << length << ", byte " << at;
    }
  }
  EXPECT_NE(ViewNameSet::QuickHash(""), ViewNameSet::QuickHash(std::string(1, '\0')));
}

// Names that the quick hash sends to one home of the builder's first table.
std::vector<std::string> NamesOfOneQuickHome(size_t count) {
  std::vector<std::string> names;
  size_t home = 0;
  for (size_t n = 0; names.size() < count; ++n) {
    std::string name = "view" + std::to_string(n);
    const size_t at = ViewNameSet::QuickHash(name) & (kSlots - 1);
    if (names.empty()) home = at;
    if (at == home) names.push_back(std::move(name));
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

TEST(ViewNameSet, RefusesExactlyTheNamesMetBefore) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    bool keyed;  // the set has turned to the keyed hash once all are in
  };
  const Case cases[] = {
      {"ordinary names", OrdinaryNames(), false},
      {"names of one quick home", NamesOfOneQuickHome(60), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::pmr::monotonic_buffer_resource memory;
    ViewNameSet set(&memory, kSlots);
    const auto noHint = [] { return size_t(0); };
    for (const std::string& name : c.names) ASSERT_TRUE(set.Insert(name, noHint)) << name;
    for (const std::string& name : c.names) EXPECT_FALSE(set.Insert(name, noHint)) << name;
    EXPECT_TRUE(set.Insert("not-met-yet", noHint));
    EXPECT_FALSE(set.Insert("not-met-yet", noHint));
    EXPECT_EQ(set.Keyed(), c.keyed);
  }
}

}  // namespace
