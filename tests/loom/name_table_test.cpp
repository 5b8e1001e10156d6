// The view-name table's hash: names picked so that an unkeyed hash sends them all to one home
// must spread under the table's keyed one, and the table must still find every one of them.
#include "name_table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory_resource>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kHomeMask = 0xFFF;  // the home slot in a table of 4096
constexpr size_t kCrowd = 12;

// Names whose standard-library hash shares its low bits: what a file could hold to pile its
// views into one cluster of a table hashed without a key.
std::vector<std::string> NamesOfOneUnkeyedHome() {
  std::vector<std::string> names;
  const std::hash<std::string_view> unkeyed;
  size_t home = 0;
  for (size_t n = 0; names.size() < kCrowd; ++n) {
    std::string name = "view" + std::to_string(n);
    const size_t at = unkeyed(name) & kHomeMask;
    if (names.empty()) home = at;
    if (at == home) names.push_back(std::move(name));
  }
  return names;
}

TEST(NameTable, NamesOfOneUnkeyedHomeSpreadUnderTheKeyedHash) {
  const std::vector<std::string> names = NamesOfOneUnkeyedHome();
  std::set<size_t> homes;
  for (const std::string& name : names) homes.insert(NameTraits::Hash(name) & kHomeMask);
  // Twelve draws from 4096 homes: fewer than half of them distinct has no real chance.
  EXPECT_GE(homes.size(), kCrowd / 2);
}

TEST(NameTable, FindsEveryNameOfACrowd) {
  const std::vector<std::string> names = NamesOfOneUnkeyedHome();
  std::pmr::monotonic_buffer_resource memory;
  NameTable table(&memory);
  std::vector<eView*> views(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    views[i] = reinterpret_cast<eView*>(&views[i]);  // a distinct address per name, never used
    const std::string_view name = names[i];
    const size_t hash = NameTraits::Hash(name);
    const auto slot = table.Insert(name, hash);
    ASSERT_TRUE(slot.second) << name;
    *slot.first = NameEntry{name.data(), name.size(), hash, views[i]};
  }
  for (size_t i = 0; i < names.size(); ++i) {
    const NameEntry* entry = table.Find(names[i]);
    ASSERT_NE(entry, nullptr) << names[i];
    EXPECT_EQ(entry->view, views[i]) << names[i];
  }
  EXPECT_EQ(table.Find("view-missing"), nullptr);
}

}  // namespace
