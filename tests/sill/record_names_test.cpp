// A record without an index keeps a summary of its names and skips the search of a name the
// summary rules out. Every way the names of a record change must leave the summary true: a
// name it lost would be missed by the getters and set a second time by the setters.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sill/zrecord.h"

namespace {

using Names = std::vector<std::string>;

// `count` names from `first` on: FourCC-sized ones (most records' names) and longer ones. More
// than the few that a record searches without asking its summary.
Names NamesFrom(size_t first, size_t count) {
  Names names;
  for (size_t i = first; i < first + count; ++i) {
    names.push_back(i % 3 == 0 ? "long_name_" + std::to_string(i)
                               : "n" + std::to_string(100 + i % 900));
  }
  return names;
}

// The FourCC of a four-character name.
uint32_t CodeOf(const std::string& name) {
  uint32_t code = 0;
  for (const char c : name) code = code << 8 | uint8_t(c);
  return code;
}

void SetAll(zRecord& record, const Names& names) {
  for (const std::string& name : names) record.SetInt32(name.c_str(), 1, kChangeSilent);
}

Names Joined(Names a, const Names& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Every name is found by the getters and by the setters, which then add nothing; the record
// holds no other name.
void ExpectFindsEachName(zRecord& record, const Names& names) {
  ASSERT_EQ(record.VariableCount(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    const char* name = names[i].c_str();
    SCOPED_TRACE(name);
    EXPECT_STREQ(record.VariableName(i), name);
    EXPECT_TRUE(record.ExistsName(name));
    if (names[i].size() == 4) {
      EXPECT_TRUE(record.ExistsName(CodeOf(names[i])));
    }
    EXPECT_FALSE(record.AddCString(name, "again", kChangeSilent));
    record.SetInt32(name, 2, kChangeSilent);
    EXPECT_EQ(record.AsInt32(name, 0), 2);
  }
  EXPECT_EQ(record.VariableCount(), names.size());
  for (const std::string& absent : NamesFrom(1000, 40)) {
    EXPECT_FALSE(record.ExistsName(absent.c_str())) << absent;
  }
}

struct Change {
  const char* how;
  // Gives the record its names through one way of changing them; returns what it then holds.
  std::function<Names(zRecord&)> make;
};

const Names kFirst = NamesFrom(0, 20);
const Names kSecond = NamesFrom(20, 9);
const Names kWide = NamesFrom(40, zRecord::kIndexThreshold + 8);

const Change kChanges[] = {
    {"the setters",
     [](zRecord& record) {
       SetAll(record, kFirst);
       return kFirst;
     }},
    {"AddCString",
     [](zRecord& record) {
       for (const std::string& name : kFirst) record.AddCString(name.c_str(), "v", kChangeSilent);
       return kFirst;
     }},
    {"known-new appends, then the setters",
     [](zRecord& record) {
       for (const std::string& name : kFirst) {
         record.AppendNewCString(name.c_str(), "v", kChangeSilent);
       }
       SetAll(record, kSecond);
       return Joined(kFirst, kSecond);
     }},
    {"CopyVariable from another record",
     [](zRecord& record) {
       zRecord from;
       SetAll(from, kFirst);
       for (const std::string& name : kFirst)
         record.CopyVariable(from, name.c_str(), kChangeSilent);
       return kFirst;
     }},
    {"removals, then the setters",
     [](zRecord& record) {
       SetAll(record, Joined(kFirst, kSecond));
       for (const std::string& name : kFirst) record.RemoveVariable(name.c_str());
       SetAll(record, kFirst);
       return Joined(kSecond, kFirst);
     }},
    {"MakeEmpty, then the setters",
     [](zRecord& record) {
       SetAll(record, kFirst);
       record.MakeEmpty();
       SetAll(record, kSecond);
       return kSecond;
     }},
    {"a copy",
     [](zRecord& record) {
       zRecord from;
       SetAll(from, kFirst);
       const zRecord copy(from);
       record = copy;
       return kFirst;
     }},
    {"an assignment over other names",
     [](zRecord& record) {
       SetAll(record, kSecond);
       zRecord from;
       SetAll(from, kFirst);
       record = from;
       return kFirst;
     }},
    {"CopyVariablesFrom over other names",
     [](zRecord& record) {
       SetAll(record, NamesFrom(60, 30));
       zRecord from;
       SetAll(from, kFirst);
       record.CopyVariablesFrom(from);
       return kFirst;
     }},
    {"an assignment from the record's own child",
     [](zRecord& record) {
       SetAll(record, kSecond);
       auto* child = new zRecord;
       SetAll(*child, kFirst);
       record.AddChild(child, zRecord::kAppend);
       record = *child;
       return kFirst;
     }},
    {"an index, then removals down to a few",
     [](zRecord& record) {
       SetAll(record, Joined(kWide, kFirst));
       for (const std::string& name : kWide) record.RemoveVariable(name.c_str());
       return kFirst;
     }},
    {"a copy of an indexed record, then removals down to a few",
     [](zRecord& record) {
       zRecord from;
       SetAll(from, Joined(kFirst, kWide));
       record = from;
       for (const std::string& name : kWide) record.RemoveVariable(name.c_str());
       return kFirst;
     }},
};

TEST(RecordNames, EveryWayOfChangingTheNamesKeepsEachFound) {
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.how);
    zRecord record;
    const Names names = change.make(record);
    ExpectFindsEachName(record, names);
    // And a copy of the record, and more names after it.
    zRecord copy(record);
    ExpectFindsEachName(copy, names);
    SetAll(copy, NamesFrom(200, 5));
    ExpectFindsEachName(copy, Joined(names, NamesFrom(200, 5)));
  }
}

}  // namespace
