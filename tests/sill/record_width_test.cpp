// zRecord at every width: below, at and above the point where the record starts indexing its
// variables, the key order, the text form and every getter agree with a plain list of what
// was set, through overwrites, removals, re-sets and copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "sill/fourcc.h"
#include "sill/record_text.h"
#include "sill/zrecord.h"
#include "sill/zstring.h"

namespace {

constexpr size_t kThreshold = zRecord::kIndexThreshold;
// 2, 3 and 6: the last variable a record holds inside itself, the first it allocates for
// and the first that regrows.
const size_t kWidths[] = {
    0, 1, 2, 3, 6, kThreshold - 1, kThreshold, kThreshold + 1, 2 * kThreshold + 1, 1000};

// What a record should hold, in order: each variable's name, type and text-form value.
struct Expected {
  std::string name;
  zType type;
  std::string text;
};
using Model = std::vector<Expected>;

// Four-character names (the FourCC keys most records have) mixed with longer ones.
std::string NameOf(size_t i) {
  return i % 2 == 0 ? "k" + std::to_string(1000 + i).substr(1) : "variable_" + std::to_string(i);
}

// How a variable is stored: by the setters, or by the known-new appends.
enum class Store { kSet, kAppendNew };

// Sets variable `i` to a value of one of the five types, chosen by `i` and `round`, and
// records it in `model` (in place when the name is there, else at the end).
void SetNumbered(zRecord& record, Model& model, size_t i, int round, Store how = Store::kSet) {
  const std::string name = NameOf(i);
  const char* key = name.c_str();
  const bool append = how == Store::kAppendNew;
  const int value = static_cast<int>(i) + 7 * round;
  Expected expected{name, zType::kString, ""};
  switch ((i + round) % 5) {
    case 0:
      append ? record.AppendNewInt32(key, -value, kChangeSilent)
             : record.SetInt32(key, -value, kChangeSilent);
      expected = {name, zType::kInt32, std::to_string(-value)};
      break;
    case 1:
      append ? record.AppendNewUInt32(key, uint32_t(value), kChangeSilent)
             : record.SetUInt32(key, uint32_t(value), kChangeSilent);
      expected = {name, zType::kUInt32, std::to_string(value)};
      break;
    case 2:
      append ? record.AppendNewBool(key, value % 2 == 1, kChangeSilent)
             : record.SetBool(key, value % 2 == 1, kChangeSilent);
      expected = {name, zType::kBool, value % 2 == 1 ? "true" : "false"};
      break;
    case 3:
      append ? record.AppendNewFloat(key, float(value) + 0.5f, kChangeSilent)
             : record.SetFloat(key, float(value) + 0.5f, kChangeSilent);
      expected = {name, zType::kFloat, std::to_string(value) + ".5"};
      break;
    default: {
      const std::string text = "text " + std::to_string(value);
      append ? record.AppendNewCString(key, text.c_str(), kChangeSilent)
             : record.SetCString(key, text.c_str(), kChangeSilent);
      expected = {name, zType::kString, text};
    }
  }
  auto found =
      std::find_if(model.begin(), model.end(), [&](const Expected& e) { return e.name == name; });
  if (found != model.end()) {
    *found = expected;
  } else {
    model.push_back(expected);
  }
}

void Remove(zRecord& record, Model& model, const std::string& name) {
  record.RemoveVariable(name.c_str());
  model.erase(
      std::remove_if(model.begin(), model.end(), [&](const Expected& e) { return e.name == name; }),
      model.end());
}

std::string TextFormOf(const Model& model) {
  std::string text = "<r";
  for (const Expected& e : model) text += " " + e.name + "=\"" + e.text + "\"";
  return text + "/>\n";
}

// Order, types, values through every getter, lookups of missing names, and the text form.
void ExpectHolds(const zRecord& record, const Model& model) {
  ASSERT_EQ(record.VariableCount(), model.size());
  for (size_t i = 0; i < model.size(); ++i) {
    const Expected& e = model[i];
    SCOPED_TRACE(e.name);
    EXPECT_STREQ(record.VariableName(i), e.name.c_str());
    EXPECT_EQ(record.VariableType(i), e.type);
    EXPECT_TRUE(record.ExistsName(e.name.c_str()));
    zString text;
    EXPECT_STREQ(record.AsCString(e.name.c_str(), "missing", &text), e.text.c_str());
    const char* key = e.name.c_str();
    switch (e.type) {
      case zType::kInt32:
        EXPECT_EQ(record.AsInt32(key, 1), std::stoi(e.text));
        break;
      case zType::kUInt32:
        EXPECT_EQ(record.AsUInt32(key, 1), std::stoul(e.text));
        break;
      case zType::kBool:
        EXPECT_EQ(record.AsBool(key, false), e.text == "true");
        break;
      case zType::kFloat:
        EXPECT_EQ(record.AsFloat(key, 0.0f), std::stof(e.text));
        break;
      case zType::kString:
        EXPECT_STREQ(record.AsCString(key, nullptr, nullptr), e.text.c_str());
        break;
    }
  }
  EXPECT_STREQ(record.VariableName(model.size()), "");
  for (const char* missing : {"k999x", "variable_", "", "knot"}) {
    EXPECT_FALSE(record.ExistsName(missing));
    EXPECT_EQ(record.AsInt32(missing, 42), 42);
  }
  EXPECT_EQ(zRecordText::Write(record).CString(), TextFormOf(model));
}

zRecord Filled(size_t width, Model& model, Store how = Store::kSet) {
  zRecord record;
  record.SetTag("r");
  for (size_t i = 0; i < width; ++i) SetNumbered(record, model, i, 0, how);
  return record;
}

class RecordWidth : public testing::TestWithParam<size_t> {};

TEST_P(RecordWidth, SetAndOverwriteKeepFirstSetOrder) {
  Model model;
  zRecord record = Filled(GetParam(), model);
  ExpectHolds(record, model);
  // Overwrite every other variable with a value of another type: the places stay.
  for (size_t i = 0; i < GetParam(); i += 2) SetNumbered(record, model, i, 1);
  ExpectHolds(record, model);
}

TEST_P(RecordWidth, RemovedVariablesGoAndComeBackAtTheEnd) {
  const size_t width = GetParam();
  Model model;
  zRecord record = Filled(width, model);
  // Every third variable goes; they are read in between so that no removal is put off.
  for (size_t i = 0; i < width; i += 3) {
    Remove(record, model, NameOf(i));
    EXPECT_EQ(record.VariableCount(), model.size());
  }
  ExpectHolds(record, model);
  // Set again, in reverse: each goes to the end, in the order of these sets.
  for (size_t i = (width == 0 ? 0 : (width - 1) / 3 * 3 + 3); i >= 3;) {
    i -= 3;
    SetNumbered(record, model, i, 2);
  }
  ExpectHolds(record, model);
  record.RemoveVariable("never_set");
  ExpectHolds(record, model);
}

TEST_P(RecordWidth, RemovalsOneByOneWithLookupsInBetween) {
  const size_t width = GetParam();
  Model model;
  zRecord record = Filled(width, model);
  // All but the last variable, from the front, each followed by lookups: removed names stay
  // gone.
  for (size_t i = 0; i + 1 < width; ++i) {
    Remove(record, model, NameOf(i));
    EXPECT_FALSE(record.ExistsName(NameOf(i).c_str()));
    EXPECT_TRUE(record.ExistsName(NameOf(width - 1).c_str()));
  }
  ExpectHolds(record, model);
  if (width > 0) Remove(record, model, NameOf(width - 1));
  ExpectHolds(record, model);
  SetNumbered(record, model, 3, 0);
  ExpectHolds(record, model);
}

// Readers under a shared lock read one record side by side; the first reads after removals
// close the gaps those left, and must not race each other doing it (the TSan build checks).
TEST_P(RecordWidth, ReadersSideBySideAfterRemovals) {
  const size_t width = GetParam();
  Model model;
  zRecord record = Filled(width, model);
  for (size_t i = 0; i < width; i += 3) Remove(record, model, NameOf(i));
  const zRecord& shared = record;
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i) readers.emplace_back([&] { ExpectHolds(shared, model); });
  for (std::thread& reader : readers) reader.join();
}

TEST_P(RecordWidth, CopiesHoldTheSameAndStayIndependent) {
  const size_t width = GetParam();
  Model model;
  zRecord original = Filled(width, model);
  // Removals left unread, so that a copy is taken of a record with removals pending.
  for (size_t i = 1; i < width; i += 4) Remove(original, model, NameOf(i));

  zRecord copied(original);
  zRecord assigned;
  assigned.SetInt32("old", 1, kChangeSilent);
  assigned = original;
  ExpectHolds(original, model);
  for (const zRecord* copy : {&copied, &assigned}) {
    ExpectHolds(*copy, model);
    EXPECT_TRUE(copy->SameContent(original));
  }
  Model changed = model;
  for (size_t i = 0; i < width; i += 2) SetNumbered(copied, changed, i, 3);
  SetNumbered(copied, changed, width + 5, 0);
  ExpectHolds(copied, changed);
  ExpectHolds(original, model);
  EXPECT_EQ(copied.SameContent(original), false);
}

// A record with the gaps of removals compares as one that never held the removed names; a
// removed name set again comes back at the end, so the order then differs.
TEST_P(RecordWidth, SameContentAfterRemovals) {
  const size_t width = GetParam();
  Model model;
  zRecord record = Filled(width, model);
  zRecord without;
  without.SetTag("r");
  for (size_t i = 0; i < width; ++i) {
    if (i % 3 == 1) {
      Remove(record, model, NameOf(i));
    } else {
      Model ignored;
      SetNumbered(without, ignored, i, 0);
    }
  }
  EXPECT_TRUE(record.SameContent(without));
  EXPECT_TRUE(without.SameContent(record));
  if (width < 3) return;
  Model ignored;
  SetNumbered(record, model, 1, 0);
  SetNumbered(without, ignored, 1, 0);
  EXPECT_TRUE(record.SameContent(without));
  zRecord reordered = Filled(width, ignored);  // NameOf(1) where it first stood
  for (size_t i = 4; i < width; i += 3) reordered.RemoveVariable(NameOf(i).c_str());
  EXPECT_FALSE(record.SameContent(reordered));
}

TEST_P(RecordWidth, CopyVariablesFromReplacesTheVariablesOnly) {
  const size_t width = GetParam();
  Model model;
  zRecord original = Filled(width, model);
  for (size_t i = 2; i < width; i += 5) Remove(original, model, NameOf(i));
  zRecord target;
  target.SetTag("r");
  target.SetInt32("old", 1, kChangeSilent);
  zRecord* child = new zRecord;
  target.AddChild(child, zRecord::kAppend);
  target.CopyVariablesFrom(original);
  EXPECT_STREQ(target.Tag(), "r");
  ASSERT_EQ(target.FirstChild(), child);
  delete target.RemoveChildPtr(child);
  ExpectHolds(target, model);
  SetNumbered(target, model, width + 1, 0);  // the copy's index takes new names
  ExpectHolds(target, model);
}

// Variables written over others: fewer, as many and more than there were, with removal gaps
// on both sides, and names and texts longer than a string holds inside itself.
TEST_P(RecordWidth, CopyVariablesFromWritesOverVariablesOfAnyWidth) {
  const size_t width = GetParam();
  Model model;
  zRecord original = Filled(width, model);
  for (size_t i = 2; i < width; i += 5) Remove(original, model, NameOf(i));
  const std::string longText(40, 'x');
  original.SetCString("a_name_longer_than_sixteen", longText.c_str(), kChangeSilent);
  model.push_back({"a_name_longer_than_sixteen", zType::kString, longText});
  original.SetCString("short", "", kChangeSilent);
  model.push_back({"short", zType::kString, ""});
  for (const size_t targetWidth : {size_t(0), size_t(1), width / 2, width + 2, 2 * width + 40}) {
    SCOPED_TRACE("target width " + std::to_string(targetWidth));
    zRecord target;
    target.SetTag("r");
    for (size_t i = 0; i < targetWidth; ++i) {
      const std::string name = "target_" + std::to_string(i);
      target.SetCString(name.c_str(), (longText + name).c_str(), kChangeSilent);
    }
    for (size_t i = 0; i < targetWidth; i += 3) {
      target.RemoveVariable(("target_" + std::to_string(i)).c_str());
    }
    target.CopyVariablesFrom(original);
    ExpectHolds(target, model);
    EXPECT_TRUE(target.SameContent(original));
    Model extended = model;
    SetNumbered(target, extended, width + 1, 0);  // the copy's index takes new names
    ExpectHolds(target, extended);
    ExpectHolds(original, model);
  }
}

TEST_P(RecordWidth, AddCStringAddsOnlyNewNames) {
  const size_t width = GetParam();
  Model model;
  zRecord record = Filled(width, model);
  for (size_t i = 0; i < width; ++i) {
    EXPECT_FALSE(record.AddCString(NameOf(i).c_str(), "other", kChangeSilent));
  }
  ExpectHolds(record, model);
  EXPECT_TRUE(record.AddCString("added", "new", kChangeSilent));
  model.push_back({"added", zType::kString, "new"});
  ExpectHolds(record, model);
}

// Appended names read, overwrite and go as set ones do, and the index a wide record builds
// from them finds every one.
TEST_P(RecordWidth, KnownNewAppendsHoldWhatTheSettersWould) {
  const size_t width = GetParam();
  Model model;
  zRecord record = Filled(width, model, Store::kAppendNew);
  ExpectHolds(record, model);
  Model setModel;
  EXPECT_TRUE(record.SameContent(Filled(width, setModel)));
  for (size_t i = 0; i < width; i += 3) SetNumbered(record, model, i, 1);
  if (width > 0) Remove(record, model, NameOf(width / 2));
  SetNumbered(record, model, width, 0, Store::kAppendNew);
  ExpectHolds(record, model);
}

// A name appended as new that is there after all: an indexed record overwrites it in place;
// a narrower one holds it again, and every copy writes out and goes without harm.
TEST_P(RecordWidth, AKnownNewAppendOfANameThereStaysSafe) {
  const size_t width = GetParam();
  if (width == 0) return;
  Model model;
  zRecord record = Filled(width, model);
  const std::string name = NameOf(0);
  const Model before = model;
  record.AppendNewCString(name.c_str(), "again", kChangeSilent);
  model.front() = {name, zType::kString, "again"};
  if (width > kThreshold) ExpectHolds(record, model);
  record.AppendNewInt32(name.c_str(), 5, kChangeSilent);
  model.front() = {name, zType::kInt32, "5"};
  if (width > kThreshold) {
    ExpectHolds(record, model);
    return;
  }
  // The second append meets an index when the first took the record past the threshold.
  const size_t copies = width < kThreshold ? 3 : 2;
  ASSERT_EQ(record.VariableCount(), width - 1 + copies);
  EXPECT_STREQ(record.VariableName(width), name.c_str());
  if (copies == 3) {
    Model thrice = before;  // the name three times, with the value reads reach
    thrice.push_back(before.front());
    thrice.push_back(before.front());
    EXPECT_EQ(zRecordText::Write(record).CString(), TextFormOf(thrice));
  }
  for (size_t copy = 0; copy < copies; ++copy) {
    EXPECT_TRUE(record.ExistsName(name.c_str()));
    record.RemoveVariable(name.c_str());
  }
  EXPECT_FALSE(record.ExistsName(name.c_str()));
  model.erase(model.begin());
  ExpectHolds(record, model);
}

TEST_P(RecordWidth, FourCCKeysAndTheirStringsAreOneKey) {
  Model model;
  zRecord record = Filled(GetParam(), model);
  record.SetInt32(FourCC("rate"), 1, kChangeSilent);
  record.SetCString("rate", "48000", kChangeSilent);
  model.push_back({"rate", zType::kString, "48000"});
  ExpectHolds(record, model);
  EXPECT_EQ(record.AsInt32(FourCC("rate"), 0), 48000);
  record.RemoveVariable(FourCC("rate"));
  model.pop_back();
  ExpectHolds(record, model);
}

// A code with a zero byte names what comes before its first one, as its text does.
TEST_P(RecordWidth, FourCCKeysWithZeroBytesNameTheirTextUpToTheFirst) {
  struct Case {
    uint32_t code;
    const char* name;
  };
  const Case cases[] = {{0x61626300u, "abc"}, {0x61620000u, "ab"}, {0x61000000u, "a"},
                        {0x61006263u, "a"},   {0x00616263u, ""},   {0u, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model model;
    zRecord record = Filled(GetParam(), model);
    record.SetInt32(c.code, 7, kChangeSilent);
    model.push_back({c.name, zType::kInt32, "7"});
    EXPECT_EQ(record.AsInt32(c.name, 0), 7);
    EXPECT_EQ(record.AsInt32(c.code, 0), 7);
    EXPECT_TRUE(record.ExistsName(c.code));
    record.SetInt32(c.name, 8, kChangeSilent);  // the same variable
    EXPECT_EQ(record.AsInt32(c.code, 0), 8);
    EXPECT_EQ(record.VariableCount(), model.size());
    EXPECT_STREQ(record.VariableName(model.size() - 1), c.name);
    record.RemoveVariable(c.code);
    EXPECT_FALSE(record.ExistsName(c.name));
    EXPECT_EQ(record.VariableCount(), model.size() - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, RecordWidth, testing::ValuesIn(kWidths),
                         [](const testing::TestParamInfo<size_t>& width) {
                           return std::to_string(width.param);
                         });

TEST(RecordWidth, ReservingRoomChangesNothing) {
  Model model;
  zRecord record = Filled(kThreshold + 3, model);
  record.ReserveVariables(5000);
  ExpectHolds(record, model);
  record.ReserveVariables(1);
  SetNumbered(record, model, 4000, 0);
  ExpectHolds(record, model);
}

}  // namespace
