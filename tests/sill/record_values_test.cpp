// zRecord variables: conversions and defaults, keys, order and the change hook.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sill/fourcc.h"
#include "sill/zrecord.h"

namespace {

// What each getter gives for one stored value; nullopt: the getter's default.
struct ConversionCase {
  // Printed by SCOPED_TRACE when a check fails, since every row runs through the same lines of the
  // test.
  const char* label;
  std::function<void(zRecord&)> store;
  // An empty optional here means that the getter must hand back whatever default the caller
  // passed, so a refused conversion is told apart from a stored 0 or false.
  std::optional<int32_t> as_int32;
  std::optional<uint32_t> as_uint32;
  std::optional<bool> as_bool;
  std::optional<float> as_float;
};

// The helpers that follow return a closure that stores one value under "k", the key the conversion
// test reads back. Each takes its value by copy, so the closure can outlive the call that made it.
auto Int32(int32_t v) {
  return [v](zRecord& r) { r.SetInt32("k", v, kChangeSilent); };
}
auto UInt32(uint32_t v) {
  return [v](zRecord& r) { r.SetUInt32("k", v, kChangeSilent); };
}
auto Bool(bool v) {
  return [v](zRecord& r) { r.SetBool("k", v, kChangeSilent); };
}
auto Float(float v) {
  return [v](zRecord& r) { r.SetFloat("k", v, kChangeSilent); };
}
// Only the pointer is captured, not the text, so the argument must live as long as the table;
// string literals do. A null pointer goes through to SetCString unchanged, which the last row
// relies on.
auto String(const char* v) {
  return [v](zRecord& r) { r.SetCString("k", v, kChangeSilent); };
}

// Converts to an empty optional of any type, so one name serves all four result columns.
constexpr std::nullopt_t kDef = std::nullopt;

const std::vector<ConversionCase>& ConversionCases() {
  // Integers convert only when the value fits: int32 -1 has no uint32 form, and 0x80000000 has no
  // int32 form. A number reads as bool only if it is 0 or 1. A stored float never reads as an
  // integer, not even 1.0. Float results are rounded: 0x7FFFFFFF needs 31 significant bits and a
  // float has 24, so 2147483648.0f is the nearest. Strings must match from first to last
  // character, and hex or quoted FourCC text gives integers but no float.
  static const std::vector<ConversionCase> cases = {
      {"int32 5", Int32(5), 5, 5u, kDef, 5.0f},
      {"int32 1", Int32(1), 1, 1u, true, 1.0f},
      {"int32 0", Int32(0), 0, 0u, false, 0.0f},
      {"int32 -1", Int32(-1), -1, kDef, kDef, -1.0f},
      {"uint32 1", UInt32(1), 1, 1u, true, 1.0f},
      {"uint32 INT32_MAX", UInt32(0x7FFFFFFF), 0x7FFFFFFF, 0x7FFFFFFFu, kDef, 2147483648.0f},
      {"uint32 above INT32_MAX", UInt32(0x80000000u), kDef, 0x80000000u, kDef, 2147483648.0f},
      {"bool true", Bool(true), 1, 1u, true, kDef},
      {"bool false", Bool(false), 0, 0u, false, kDef},
      {"float 2.5", Float(2.5f), kDef, kDef, kDef, 2.5f},
      {"float 1.0", Float(1.0f), kDef, kDef, kDef, 1.0f},
      {"decimal", String("-12"), -12, kDef, kDef, -12.0f},
      {"leading zeros", String("007"), 7, 7u, kDef, 7.0f},
      {"hex", String("0x1F"), 31, 31u, kDef, kDef},
      {"hex upper X", String("0X1f"), 31, 31u, kDef, kDef},
      {"hex uint32 max", String("0xFFFFFFFF"), kDef, 0xFFFFFFFFu, kDef, kDef},
      {"hex too large", String("0x100000000"), kDef, kDef, kDef, kDef},
      {"negative hex", String("-0x1F"), kDef, kDef, kDef, kDef},
      {"hex without digits", String("0x"), kDef, kDef, kDef, kDef},
      {"hex bad digit", String("0x1G"), kDef, kDef, kDef, kDef},
      {"FourCC literal", String("'main'"), int32_t(FourCC("main")), FourCC("main"), kDef, kDef},
      {"FourCC literal with space", String("'rgb '"), int32_t(FourCC("rgb ")), FourCC("rgb "), kDef,
       kDef},
      {"FourCC literal too short", String("'mai'"), kDef, kDef, kDef, kDef},
      {"FourCC literal too long", String("'mainx'"), kDef, kDef, kDef, kDef},
      {"FourCC literal unclosed", String("'main"), kDef, kDef, kDef, kDef},
      {"INT32_MIN", String("-2147483648"), INT32_MIN, kDef, kDef, -2147483648.0f},
      {"above INT32_MAX", String("2147483648"), kDef, 2147483648u, kDef, 2147483648.0f},
      {"UINT32_MAX", String("4294967295"), kDef, 4294967295u, kDef, 4294967296.0f},
      {"above UINT32_MAX", String("4294967296"), kDef, kDef, kDef, 4294967296.0f},
      {"below INT32_MIN", String("-2147483649"), kDef, kDef, kDef, -2147483649.0f},
      {"one", String("1"), 1, 1u, true, 1.0f},
      {"zero", String("0"), 0, 0u, false, 0.0f},
      {"two is not a bool", String("2"), 2, 2u, kDef, 2.0f},
      {"true", String("true"), kDef, kDef, true, kDef},
      {"false", String("false"), kDef, kDef, false, kDef},
      {"TRUE is not a bool", String("TRUE"), kDef, kDef, kDef, kDef},
      {"fraction", String("29.97"), kDef, kDef, kDef, 29.97f},
      {"exponent", String("1e3"), kDef, kDef, kDef, 1000.0f},
      {"float out of range", String("1e60"), kDef, kDef, kDef, kDef},
      {"leading space", String(" 12"), kDef, kDef, kDef, kDef},
      {"trailing space", String("12 "), kDef, kDef, kDef, kDef},
      {"trailing junk", String("12abc"), kDef, kDef, kDef, kDef},
      {"plus sign", String("+12"), kDef, kDef, kDef, kDef},
      {"empty", String(""), kDef, kDef, kDef, kDef},
      {"null stores empty", String(nullptr), kDef, kDef, kDef, kDef},
  };
  return cases;
}

TEST(RecordValues, GettersConvertOrGiveTheDefault) {
  for (const ConversionCase& c : ConversionCases()) {
    SCOPED_TRACE(c.label);
    // A fresh record for each row, so "k" cannot still hold the value of the row before.
    zRecord record;
    c.store(record);
    // Two different defaults tell "converted" from "gave the default".
    for (int32_t def : {-7, 9}) {
      // With "int32 above range" rows such as "2147483648", the optional is empty, so the getter
      // must return -7 on the first pass and 9 on the second. A getter that returned some fixed
      // value would fail one of them.
      EXPECT_EQ(record.AsInt32("k", def), c.as_int32.value_or(def));
    }
    // "007" converts to 7, the same as the first default, so only the pass with 0xDEADBEEF proves
    // that row was converted.
    for (uint32_t def : {7u, 0xDEADBEEFu}) {
      EXPECT_EQ(record.AsUInt32("k", def), c.as_uint32.value_or(def));
    }
    // Both possible bools serve as defaults: a stored true shows against false, and a stored false
    // against true.
    for (bool def : {false, true}) EXPECT_EQ(record.AsBool("k", def), c.as_bool.value_or(def));
    for (float def : {-3.5f, 99.0f}) {
      // Exact comparison works because the expected literals are rounded to float as well, as in
      // 29.97f for "29.97".
      EXPECT_EQ(record.AsFloat("k", def), c.as_float.value_or(def));
    }
  }
}

TEST(RecordValues, MissingKeyGivesEveryDefault) {
  zRecord record;
  // The record is not empty, so the lookups of "k" have to reject a variable with another name.
  record.SetInt32("other", 1, kChangeSilent);
  EXPECT_EQ(record.AsInt32("k", -4), -4);
  EXPECT_EQ(record.AsUInt32("k", 4u), 4u);
  EXPECT_TRUE(record.AsBool("k", true));
  EXPECT_EQ(record.AsFloat("k", 1.5f), 1.5f);
  // A null default comes back as null, not as an empty string.
  EXPECT_EQ(record.AsCString("k", nullptr, nullptr), nullptr);
  EXPECT_STREQ(record.AsCString("k", "fallback", nullptr), "fallback");
  EXPECT_FALSE(record.ExistsName("k"));
}

TEST(RecordValues, StringsReadAsSpecialFloats) {
  zRecord record;
  record.SetCString("nan", "nan", kChangeSilent);
  record.SetCString("inf", "inf", kChangeSilent);
  record.SetCString("minus_inf", "-inf", kChangeSilent);
  // NaN compares unequal even to itself, so it needs isnan and cannot be a row in the table, which
  // compares with EXPECT_EQ.
  EXPECT_TRUE(std::isnan(record.AsFloat("nan", 0.0f)));
  EXPECT_EQ(record.AsFloat("inf", 0.0f), INFINITY);
  EXPECT_EQ(record.AsFloat("minus_inf", 0.0f), -INFINITY);
}

TEST(RecordValues, AsCStringFormatsOnlyIntoAGivenText) {
  zRecord record;
  record.SetCString("name", "H.264", kChangeSilent);
  // An int32 whose bytes spell four characters is formatted as a quoted literal, the same form the
  // conversion table reads back as a number.
  record.SetInt32("type", int32_t(FourCC("vido")), kChangeSilent);
  record.SetUInt32("rate", 44100u, kChangeSilent);
  record.SetBool("on", true, kChangeSilent);
  record.SetFloat("fps", 15.0f, kChangeSilent);

  zString text;
  // A stored string needs no text to be formatted into, and the null default shows that the result
  // is the stored value.
  EXPECT_STREQ(record.AsCString("name", nullptr, nullptr), "H.264");
  EXPECT_STREQ(record.AsCString("name", nullptr, &text), "H.264");
  EXPECT_STREQ(text.CString(), "H.264");

  const std::pair<const char*, const char*> formatted[] = {
      {"type", "'vido'"}, {"rate", "44100"}, {"on", "true"}, {"fps", "15.0"}};
  for (const auto& [key, expected] : formatted) {
    SCOPED_TRACE(key);
    // The variable exists, but without a text to format into, a value that is not a string gives
    // the default.
    EXPECT_STREQ(record.AsCString(key, "def", nullptr), "def");
    EXPECT_STREQ(record.AsCString(key, "def", &text), expected);
    EXPECT_STREQ(text.CString(), expected);
  }
  EXPECT_STREQ(record.AsCString("missing", "def", &text), "def");
  // The default is written to the text too, replacing the "15.0" left by the last pass of the
  // loop.
  EXPECT_STREQ(text.CString(), "def");
}

TEST(RecordValues, FourCCAndItsStringAreOneKey) {
  zRecord record;
  record.SetInt32(FourCC("rate"), 1, kChangeSilent);
  EXPECT_EQ(record.AsInt32("rate", 0), 1);
  // Overwrites the int32 set through the FourCC key: the count stays 1 and the type turns to
  // string, which the integer getter then converts to 48000.
  record.SetCString("rate", "48000", kChangeSilent);
  EXPECT_EQ(record.VariableCount(), 1u);
  EXPECT_STREQ(record.VariableName(0), "rate");
  EXPECT_EQ(record.VariableType(0), zType::kString);
  EXPECT_EQ(record.AsInt32(FourCC("rate"), 0), 48000);
  EXPECT_TRUE(record.ExistsName(FourCC("rate")));
  record.RemoveVariable(FourCC("rate"));
  EXPECT_FALSE(record.ExistsName("rate"));
  EXPECT_EQ(record.VariableCount(), 0u);
}

TEST(RecordValues, KeysCopiedFromFourCCStayValid) {
  // A FourCC key carries its own characters, so a copy outliving the original still names
  // the variable.
  std::vector<zKey> keys;
  // No room is reserved, so the second emplace_back may move the first key to new storage and
  // destroy the original.
  for (uint32_t code : {FourCC("mwid"), FourCC("mhei")}) keys.emplace_back(code);
  zRecord record;
  record.SetInt32(keys[0], 320, kChangeSilent);
  record.SetInt32(keys[1], 240, kChangeSilent);
  EXPECT_EQ(record.AsInt32("mwid", 0), 320);
  EXPECT_EQ(record.AsInt32("mhei", 0), 240);
}

// Names in index order, copied into strings so the list stays valid when the record changes later.
std::vector<std::string> Names(const zRecord& record) {
  std::vector<std::string> names;
  for (size_t i = 0; i < record.VariableCount(); ++i) names.emplace_back(record.VariableName(i));
  return names;
}

TEST(RecordValues, OrderOfFirstSetAndOverwriteKeepsThePlace) {
  zRecord record;
  record.SetInt32("a", 1, kChangeSilent);
  record.SetBool("b", true, kChangeSilent);
  record.SetFloat(FourCC("cccc"), 1.0f, kChangeSilent);
  // The new value has another type, yet "b" stays at index 1.
  record.SetCString("b", "now a string", kChangeOrdinary);
  EXPECT_EQ(Names(record), (std::vector<std::string>{"a", "b", "cccc"}));
  EXPECT_EQ(record.VariableType(1), zType::kString);

  record.RemoveVariable("a");
  record.RemoveVariable("not there");
  // Removal gave up the first place, so "a" now comes after "cccc". Removing the unknown name
  // before it changed nothing.
  record.SetInt32("a", 2, kChangeSilent);
  EXPECT_EQ(Names(record), (std::vector<std::string>{"b", "cccc", "a"}));

  record.SetTag("movie");
  // Drops the variables but keeps the tag.
  record.MakeEmpty();
  EXPECT_EQ(record.VariableCount(), 0u);
  EXPECT_STREQ(record.Tag(), "movie");
}

TEST(RecordValues, SetCStringFromTheRecordsOwnText) {
  zRecord record;
  record.SetCString("a", "a value long enough to live on the heap", kChangeSilent);
  // Adding "b" may move the storage that the argument points into.
  for (int i = 0; i < 20; ++i) {
    const std::string key = "k" + std::to_string(i);
    record.SetCString(key.c_str(), record.AsCString("a", "", nullptr), kChangeSilent);
  }
  // Source and target are the same variable here, so the setter must not release the old text
  // before it has copied it.
  record.SetCString("a", record.AsCString("a", "", nullptr), kChangeSilent);
  EXPECT_STREQ(record.AsCString("k19", "", nullptr), "a value long enough to live on the heap");
  EXPECT_STREQ(record.AsCString("a", "", nullptr), "a value long enough to live on the heap");
}

TEST(RecordValues, CopyVariableCopiesTypeAndValue) {
  zRecord from;
  from.SetUInt32("qt_packetizer_4cc", FourCC("rtp "), kChangeSilent);
  zRecord to;
  // Takes index 0, so the copied variable lands at index 1, where its type is checked.
  to.SetCString("first", "x", kChangeSilent);
  EXPECT_TRUE(to.CopyVariable(from, "qt_packetizer_4cc", kChangeSilent));
  EXPECT_EQ(to.VariableType(1), zType::kUInt32);
  EXPECT_EQ(to.AsUInt32("qt_packetizer_4cc", 0), FourCC("rtp "));
  // A name the source lacks returns false and adds nothing, as the count of 2 confirms.
  EXPECT_FALSE(to.CopyVariable(from, "missing", kChangeSilent));
  EXPECT_EQ(to.VariableCount(), 2u);
  // Source and destination are one record, and the value must survive being copied onto itself.
  EXPECT_TRUE(to.CopyVariable(to, "first", kChangeSilent));
  EXPECT_STREQ(to.AsCString("first", "", nullptr), "x");
}

// Records the hook's calls and the value it sees at that moment.
class WatchedRecord : public zRecord {
 public:
  std::vector<std::string> changes;

 protected:
  void VariableChanged(const char* key) override {
    zString text;
    // Reads the value back through the record while the hook runs: a call made before the value
    // was stored would log "?" for a new name. Passing a text lets numbers and bools be formatted.
    changes.push_back(std::string(key) + "=" + AsCString(key, "?", &text));
  }
};

// One set of every kind, with `mode`.
void SetEveryKind(zRecord& record, int32_t mode) {
  record.SetInt32(FourCC("valu"), 1, mode);
  record.SetInt32(FourCC("valu"), 1, mode);  // the same value again
  record.SetUInt32("u", 2u, mode);
  record.SetBool("b", true, mode);
  record.SetFloat("f", 0.5f, mode);
  record.SetCString("s", "x", mode);
  zRecord from;
  from.SetInt32("c", 3, kChangeSilent);
  record.CopyVariable(from, "c", mode);
  // The source has no such name, so this call must not reach the hook even in ordinary mode.
  record.CopyVariable(from, "missing", mode);
  // The appends expect names the record does not hold yet, so each uses one not set above.
  record.AppendNewInt32("ni", -1, mode);
  record.AppendNewUInt32("nu", 4u, mode);
  record.AppendNewBool("nb", false, mode);
  record.AppendNewFloat("nf", 1.5f, mode);
  record.AppendNewCString("ns", "y", mode);
}

TEST(RecordValues, OrdinaryChangesCallTheHookAfterTheValueIsSet) {
  WatchedRecord record;
  SetEveryKind(record, kChangeOrdinary);
  // Thirteen calls give twelve entries: the repeated "valu" is reported twice, and the copy of
  // "missing" not at all. The FourCC key arrives at the hook as its text.
  EXPECT_EQ(record.changes,
            (std::vector<std::string>{"valu=1", "valu=1", "u=2", "b=true", "f=0.5", "s=x", "c=3",
                                      "ni=-1", "nu=4", "nb=false", "nf=1.5", "ns=y"}));
}

TEST(RecordValues, SilentChangesAndRemovalCallNothing) {
  WatchedRecord record;
  SetEveryKind(record, kChangeSilent);
  // "valu" is present at this point, so the hook stays quiet on a real removal, not just on a name
  // that was not found.
  record.RemoveVariable("valu");
  record.MakeEmpty();
  EXPECT_TRUE(record.changes.empty());
}

}  // namespace
