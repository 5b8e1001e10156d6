// Literals of the text form as set writes them, and the numbers of scripts and options.
#include "session/property_literal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sill/record_text.h"
#include "text/text_number.h"

namespace ferrule_host {
namespace {

// The type follows from form and range. 2147483647 is the largest int32, one more becomes a
// uint32, and 4294967296 fits neither and stays a string rather than turning into a float. Quotes
// make an int32 only around exactly four printable characters, where the space in 'rgb ' counts.
// 1e99 exceeds the float range and stays text, as does 0x10, although ParseUInt32 accepts hex.
TEST(PropertyLiteralTest, EachLiteralGetsItsType) {
  struct Case {
    const char* literal;
    zType type;
    const char* written;  // as the text form writes the value back
  } cases[] = {
      {"640", zType::kInt32, "640"},
      {"-12", zType::kInt32, "-12"},
      {"2147483647", zType::kInt32, "2147483647"},
      {"2147483648", zType::kUInt32, "2147483648"},
      {"4294967295", zType::kUInt32, "4294967295"},
      {"4294967296", zType::kString, "4294967296"},
      {"-2147483649", zType::kString, "-2147483649"},
      {"'main'", zType::kInt32, "'main'"},
      {"'rgb '", zType::kInt32, "'rgb '"},
      {"'toolong'", zType::kString, "'toolong'"},
      {"'abc'", zType::kString, "'abc'"},
      {"'ab\x01d'", zType::kString, "'ab\x01d'"},
      {"-0", zType::kInt32, "0"},
      {"true", zType::kBool, "true"},
      {"false", zType::kBool, "false"},
      {"True", zType::kString, "True"},
      {"0.5", zType::kFloat, "0.5"},
      {"29.97", zType::kFloat, "29.97"},
      {"1e3", zType::kFloat, "1000.0"},
      {"nan", zType::kFloat, "nan"},
      {"-inf", zType::kFloat, "-inf"},
      {"1e99", zType::kString, "1e99"},
      {"0x10", zType::kString, "0x10"},
      {"+5", zType::kString, "+5"},
      {"H.264", zType::kString, "H.264"},
      {"Keep the ratio", zType::kString, "Keep the ratio"},
      {"", zType::kString, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.literal);
    // A new record for each case, so that index 0 below is the value just set.
    zRecord record;
    SetLiteral(record, "key", c.literal, kChangeSilent);
    ASSERT_EQ(record.VariableCount(), 1u);
    EXPECT_EQ(record.VariableType(0), c.type);
    EXPECT_STREQ(zRecordText::FormatValue(record, 0).CString(), c.written);
  }
}

TEST(TextNumberTest, Int32TakesWholeDecimalsInRange) {
  int32_t value = 7;
  EXPECT_TRUE(ParseInt32("-2147483648", &value));
  EXPECT_EQ(value, std::numeric_limits<int32_t>::min());
  // Besides the value one past the maximum, this rejects forms that a lenient parser would let
  // through, such as outer spaces, a plus sign or trailing letters.
  for (const char* bad : {"", "2147483648", "12a", " 1", "1 ", "+1", "0x1", "1.0", "'abcd'", "-"}) {
    SCOPED_TRACE(bad);
    // The 7 is a marker: a failed parse must leave the caller's value untouched. It is set again
    // for each text so that one failure does not spill into the next.
    value = 7;
    EXPECT_FALSE(ParseInt32(bad, &value));
    EXPECT_EQ(value, 7);
  }
}

TEST(TextNumberTest, UInt32TakesDecimalAndHex) {
  struct Case {
    const char* text;
    uint32_t value;
  } good[] = {{"0", 0}, {"12", 12}, {"0xC", 12}, {"0XfF", 255}, {"4294967295", 4294967295u}};
  for (const Case& c : good) {
    SCOPED_TRACE(c.text);
    uint32_t value = 7;
    EXPECT_TRUE(ParseUInt32(c.text, &value));
    EXPECT_EQ(value, c.value);
  }
  // A minus sign is refused even for zero, whereas strtoul would accept "-1" and wrap it round.
  // 4294967296 and 0x100000000 are the same number, one past the maximum.
  for (const char* bad :
       {"", "0x", "-1", "-0", "4294967296", "0x100000000", "twelve", "0xZZ", "'abcd'", "0x-1"}) {
    SCOPED_TRACE(bad);
    uint32_t value = 7;
    EXPECT_FALSE(ParseUInt32(bad, &value));
    EXPECT_EQ(value, 7u);
  }
}

TEST(TextNumberTest, FloatTakesDecimalsAndTheSpecialValues) {
  float value = 0;
  EXPECT_TRUE(ParseFloat("0.75", &value));
  // 0.75 has an exact binary form, so comparing for equality is sound here.
  EXPECT_EQ(value, 0.75f);
  EXPECT_TRUE(ParseFloat("3", &value));
  EXPECT_EQ(value, 3.0f);
  EXPECT_TRUE(ParseFloat("-inf", &value));
  EXPECT_TRUE(std::isinf(value) && value < 0);
  EXPECT_TRUE(ParseFloat("nan", &value));
  // NaN is unequal even to itself, so EXPECT_EQ could not check it.
  EXPECT_TRUE(std::isnan(value));
  // 1e39 is above the largest float, about 3.4e38, and must fail rather than become infinity. The
  // decimal mark is a point, so "0,5" fails too.
  for (const char* bad : {"", "loud", "0.5x", "1e39", ".", "0,5", "'abcd'"}) {
    SCOPED_TRACE(bad);
    value = 7;
    EXPECT_FALSE(ParseFloat(bad, &value));
    EXPECT_EQ(value, 7.0f);
  }
}

}  // namespace
}  // namespace ferrule_host
