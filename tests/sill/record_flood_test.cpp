// Records under names written to flood an index that hashes them without a key (crafted
// against FNV-1a, as sill's index once hashed): they are set, found, removed and parsed like
// any others. (variable_index_test.cpp counts what the index does with names that collide
// under its own key.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crafted_names.h"
#include "sill/zrecord.h"
#include "sill/zxml.h"

namespace {

constexpr size_t kNames = 20000;

const std::vector<std::string>& CraftedNames() {
  // Their slots fall below 256 of the 65,536 slots a record of 20,000 variables has.
  static const std::vector<std::string> names =
      sill_test::NamesCollidingUnderFnv(kNames, 65536, 256);
  return names;
}

TEST(RecordFlood, CraftedNamesAreSetFoundAndRemoved) {
  zRecord record;
  const std::vector<std::string>& names = CraftedNames();
  for (size_t i = 0; i < names.size(); ++i) {
    record.SetInt32(names[i].c_str(), int32_t(i), 0);
  }
  ASSERT_EQ(record.VariableCount(), kNames);
  for (size_t i = 0; i < names.size(); i += 2) record.RemoveVariable(names[i].c_str());
  EXPECT_EQ(record.VariableCount(), kNames / 2);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(record.AsInt32(names[i].c_str(), -1), i % 2 == 0 ? -1 : int32_t(i)) << names[i];
  }
}

TEST(RecordFlood, ASettingsTextOfCraftedNamesParses) {
  std::string text = "<track";
  for (const std::string& name : CraftedNames()) text += " " + name + "=\"" + name + "\"";
  text += "/>";
  zRecord record;
  ASSERT_EQ(zXML::ParseText(text.data(), text.size(), record), zXML::kOk);
  ASSERT_EQ(record.VariableCount(), kNames);
  for (const std::string& name : CraftedNames()) {
    EXPECT_STREQ(record.AsCString(name.c_str(), "", nullptr), name.c_str());
  }
}

}  // namespace
