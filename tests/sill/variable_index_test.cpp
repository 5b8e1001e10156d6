// The record index under names chosen to collide: SipHash itself, the bound on how far a
// name sits from its home slot, and lookups and removals after the table has drawn a new key.
#include "variable_index.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "keyed_hash.h"

namespace {

using sill_detail::HashKey;
using sill_detail::VariableIndex;

constexpr HashKey kFixedKey = {0x0706050403020100u, 0x0f0e0d0c0b0a0908u};

// The index over a list of names, as a record keeps it.
class IndexedNames {
 public:
  explicit IndexedNames(size_t expected) : index_(expected, kFixedKey) {}

  void Add(const std::string& name) {
    names_.push_back(name);
    index_.Insert(uint32_t(names_.size() - 1), index_.KeyOf(names_.back()), NameAt{names_});
  }
  void Remove(size_t position) {
    index_.Erase(uint32_t(position), index_.KeyOf(names_[position]));
    names_[position] = "";  // a gap, as a record leaves it
  }
  uint32_t Find(const std::string& name) const {
    return index_.Find(index_.KeyOf(name), NameAt{names_});
  }
  const VariableIndex& Index() const { return index_; }

 private:
  struct NameAt {
    const std::vector<std::string>& names;
    std::string_view operator()(uint32_t at) const { return names[at]; }
  };
  std::vector<std::string> names_;
  VariableIndex index_;
};

// `count` names whose home slots under kFixedKey, in the table made for `count` names, are
// all below `lowSlots`.
std::vector<std::string> NamesCollidingUnderFixedKey(size_t count, size_t lowSlots) {
  const IndexedNames probe(count);
  size_t tableSize = 16;
  while (tableSize < 2 * count) tableSize *= 2;
  std::vector<std::string> names;
  for (uint64_t n = 0; names.size() < count; ++n) {
    std::string name = "c" + std::to_string(n);
    if ((probe.Index().KeyOf(name).hash & (tableSize - 1)) < lowSlots) names.push_back(name);
  }
  return names;
}

TEST(KeyedHash, SipHash24MatchesThePapersTestVector) {
  std::string message;
  for (char c = 0; c < 15; ++c) message += c;
  EXPECT_EQ(sill_detail::SipHash(kFixedKey, message, 2, 4), 0xa129ca6149be45e5u);
}

TEST(KeyedHash, EveryKeyBitAndByteCounts) {
  const uint64_t plain = sill_detail::KeyedHash(kFixedKey, "name");
  EXPECT_NE(sill_detail::KeyedHash({kFixedKey.k0 ^ 1, kFixedKey.k1}, "name"), plain);
  EXPECT_NE(sill_detail::KeyedHash({kFixedKey.k0, kFixedKey.k1 ^ (1ull << 63)}, "name"), plain);
  EXPECT_NE(sill_detail::KeyedHash(kFixedKey, "namf"), plain);
  EXPECT_NE(sill_detail::KeyedHash(kFixedKey, std::string_view("name\0", 5)), plain);
}

TEST(VariableIndex, NamesCollidingUnderItsKeyStayWithinTheBound) {
  const size_t count = 3000;
  const std::vector<std::string> names = NamesCollidingUnderFixedKey(count, 32);
  IndexedNames indexed(count);
  for (const std::string& name : names) {
    indexed.Add(name);
    ASSERT_LE(indexed.Index().LongestRun(), VariableIndex::kLongestRun) << name;
  }
  EXPECT_GE(indexed.Index().Rekeyings(), 1u);
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(indexed.Find(names[i]), i) << names[i];
  EXPECT_EQ(indexed.Find("c-missing"), VariableIndex::kNone);
}

TEST(VariableIndex, RemovalsAfterRekeyingKeepTheOthersFound) {
  const std::vector<std::string> names = NamesCollidingUnderFixedKey(500, 8);
  IndexedNames indexed(names.size());
  for (const std::string& name : names) indexed.Add(name);
  ASSERT_GE(indexed.Index().Rekeyings(), 1u);
  for (size_t i = 0; i < names.size(); i += 3) indexed.Remove(i);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(indexed.Find(names[i]), i % 3 == 0 ? VariableIndex::kNone : i) << names[i];
  }
}

// Growing from a small table re-places every name by its stored hash: the bound holds there
// too, and ordinary names never need another key.
TEST(VariableIndex, OrdinaryNamesNeverRekey) {
  IndexedNames indexed(0);
  for (int i = 0; i < 200000; ++i) indexed.Add("k" + std::to_string(i));
  EXPECT_EQ(indexed.Index().Rekeyings(), 0u);
  EXPECT_LE(indexed.Index().LongestRun(), VariableIndex::kLongestRun);
  EXPECT_EQ(indexed.Find("k123456"), 123456u);
}

}  // namespace
