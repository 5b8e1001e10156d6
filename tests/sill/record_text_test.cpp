// zRecordText: the text form, and reading it back through zXML.
#include "sill/record_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "sill/fourcc.h"
#include "sill/zxml.h"
#include "wine_check.h"

namespace {

// A failed parse is reported with the text that caused it but does not stop the test: the record
// comes back as the parser left it, and the caller's own checks go on.
zRecord ParseBack(const zString& text) {
  zRecord record;
  EXPECT_EQ(zXML::ParseText(text.CString(), text.Length(), record), zXML::kOk) << text.CString();
  return record;
}

TEST(RecordText, WritesOneElementALineIndentedByTwo) {
  zRecord movie;
  movie.SetTag("movie");
  movie.SetCString("format", "QuickTime", kChangeSilent);
  auto* track = new zRecord;
  track->SetTag("track");
  // All four bytes of this value are printable, so it comes out as a quoted literal. The -512
  // below is 0xFFFFFE00 in bits and comes out in decimal.
  track->SetInt32(FourCC("type"), int32_t(FourCC("vido")), kChangeSilent);
  track->SetBool(FourCC("mena"), true, kChangeSilent);
  track->SetFloat(FourCC("mfps"), 15.0f, kChangeSilent);
  track->SetInt32("qt_quality", -512, kChangeSilent);
  // With no tag, variables or children, this record shows the fallback element name and the
  // self-closing form.
  track->AddChild(new zRecord, zRecord::kAppend);
  movie.AddChild(track, zRecord::kAppend);
  auto* audio = new zRecord;
  audio->SetTag("track");
  audio->SetUInt32(FourCC("mtbr"), 128u, kChangeSilent);
  movie.AddChild(audio, zRecord::kAppend);

  EXPECT_STREQ(zRecordText::Write(movie).CString(),
               "<movie format=\"QuickTime\">\n"
               "  <track type=\"'vido'\" mena=\"true\" mfps=\"15.0\" qt_quality=\"-512\">\n"
               "    <record/>\n"
               "  </track>\n"
               "  <track mtbr=\"128\"/>\n"
               "</movie>\n");
  EXPECT_STREQ(zRecordText::Write(zRecord()).CString(), "<record/>\n");
}

TEST(RecordText, FloatsAreTheShortestTextThatReadsBack) {
  struct Case {
    float value;
    const char* text;
  };
  // A whole number keeps ".0", except in exponent form. The smallest denormal is about 1.4e-45,
  // yet "1e-45" is enough, since no other float is nearer to it.
  const Case cases[] = {
      {15.0f, "15.0"},
      {29.97f, "29.97"},
      {0.5f, "0.5"},
      {-2.0f, "-2.0"},
      {0.1f, "0.1"},
      {16777216.0f, "16777216.0"},
      {1e30f, "1e+30"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
      {std::numeric_limits<float>::quiet_NaN(), "nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    zRecord record;
    record.SetFloat("f", c.value, kChangeSilent);
    EXPECT_STREQ(zRecordText::FormatValue(record, 0).CString(), c.text);
    const zRecord back = ParseBack(zRecordText::Write(record));
    // No case has the value 0, so the default returned for a missing or unreadable attribute
    // cannot pass for the right answer.
    const float read = back.AsFloat("f", 0.0f);
    // A NaN need only come back as some NaN, because the text "nan" carries no payload bits. The
    // other values, infinities included, must match bit for bit.
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(read));
    } else {
      EXPECT_EQ(std::memcmp(&read, &c.value, sizeof read), 0) << read;
    }
  }
}

TEST(RecordText, IntegersOfPrintableBytesAreFourCCLiterals) {
  struct Case {
    bool is_unsigned;
    uint32_t bits;
    const char* text;
  };
  // The printable range is 0x20 to 0x7E, with both ends tried here. One byte outside it turns the
  // whole value into decimal: 4000000000 is 0xEE6B2800, and 0xEE is out of range. A quote among
  // the four bytes is written as it is, so 'ab' with its own quotes gets a second pair around it.
  const Case cases[] = {
      {false, FourCC("vido"), "'vido'"},
      {false, 0x20202020u, "'    '"},
      {false, 0x7E7E7E7Eu, "'~~~~'"},
      {false, FourCC("'ab'"), "''ab''"},
      {false, 0x1F616263u, "526475875"},   // 0x1F is not printable
      {false, 0x6162637Fu, "1633837951"},  // nor is 0x7F
      {false, 0xFFFFFFFFu, "-1"},
      {false, 0u, "0"},
      {true, FourCC("main"), "'main'"},
      {true, 4000000000u, "4000000000"},
      {true, 128u, "128"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    zRecord record;
    if (c.is_unsigned) {
      record.SetUInt32("v", c.bits, kChangeSilent);
    } else {
      record.SetInt32("v", static_cast<int32_t>(c.bits), kChangeSilent);
    }
    EXPECT_STREQ(zRecordText::FormatValue(record, 0).CString(), c.text);
    const zRecord back = ParseBack(zRecordText::Write(record));
    // The expected value is whatever the original record's getter returns, its default included.
    // Each value is also read through the getters of other types, so the text must convert as the
    // stored number does.
    EXPECT_EQ(back.AsInt32("v", 12345), record.AsInt32("v", 12345));
    EXPECT_EQ(back.AsUInt32("v", 12345u), record.AsUInt32("v", 12345u));
    EXPECT_EQ(back.AsBool("v", true), record.AsBool("v", true));
  }
}

TEST(RecordText, NamesThatAreNotXmlNamesAreWrittenAsXmlNames) {
  // An offending character becomes _xHHHH_ with its code in hex: '<' is 0x3C, hence _x003C_. A
  // byte that is not UTF-8 is written as 0xDC00 plus the byte, so 0xFF gives DCFF. In a name that
  // already looks like an escape only the leading underscore is replaced; "_x12" lacks the closing
  // underscore and stays.
  struct Case {
    std::string name;
    bool isName;
    const char* written;
  } cases[] = {
      {"a<b", false, "a_x003C_b"},
      {"1st", false, "_x0031_st"},
      {"two words", false, "two_x0020_words"},
      {"", false, "_x_"},
      {"bad\xFF", false, "bad_xDCFF_"},
      // A name shaped like what the writer makes of another is escaped too, so that no two
      // keys are written alike.
      {"_x0041_", true, "_x005F_x0041_"},
      {"_x_", true, "_x005F_x_"},
      {"caf\xC3\xA9", true, "caf\xC3\xA9"},
      {"cmd.", true, "cmd."},
      {"_x12", true, "_x12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Being an XML name does not mean being written unchanged: "_x0041_" passes here and is still
    // escaped below.
    EXPECT_EQ(zRecordText::IsName(c.name.c_str()), c.isName);
    zRecord record;
    record.SetTag(c.name.c_str());
    record.SetCString(c.name.c_str(), "v", kChangeSilent);
    // An empty tag and an empty key part ways: the tag falls back to "record", while the key
    // becomes "_x_".
    const std::string tag = c.name.empty() ? "record" : c.written;
    EXPECT_EQ(std::string(zRecordText::Write(record).CString()),
              "<" + tag + " " + c.written + "=\"v\"/>\n");
    const zRecord back = ParseBack(zRecordText::Write(record));
    // Reading does not undo the escapes, so the key comes back in its written form and not as the
    // name that was set.
    EXPECT_STREQ(back.VariableName(0), c.written);
  }
  EXPECT_FALSE(zRecordText::IsName(nullptr));
}

TEST(RecordText, AnyRecordIsWrittenAsWellFormedXml) {
  // Keys that differ only where they are not names stay apart; values that XML cannot carry
  // are replaced.
  zRecord record;
  record.SetTag("a b");
  // The space after \x01 also ends the hex escape; without it the 'c' of "control" would be taken
  // as another hex digit.
  record.SetCString("a<b", "\x01 control", kChangeSilent);
  record.SetCString("a>b", "\xC0\xAF overlong", kChangeSilent);
  // This key already spells what "a<b" is written as, so its own underscore must be escaped to
  // keep the two apart. In the value, each of the three surrogate bytes gets its own U+FFFD, while
  // U+FFFF, well-formed UTF-8 but no XML character, gets a single one.
  record.SetCString("a_x003C_b", "\xED\xA0\x80 surrogate \xEF\xBF\xBF", kChangeSilent);
  auto* child = new zRecord;
  child->SetTag("</a>");
  child->SetCString("", "\xF4\x90\x80\x80 past U+10FFFF", kChangeSilent);
  record.AddChild(child, zRecord::kAppend);
  const zString text = zRecordText::Write(record);
  const zRecord back = ParseBack(text);
  ASSERT_EQ(back.VariableCount(), 3u);
  EXPECT_STREQ(back.AsCString("a_x003C_b", "", nullptr), "\xEF\xBF\xBD control");
  EXPECT_STREQ(back.AsCString("a_x003E_b", "", nullptr), "\xEF\xBF\xBD\xEF\xBF\xBD overlong");
  EXPECT_STREQ(back.AsCString("a_x005F_x003C_b", "", nullptr),
               "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD surrogate \xEF\xBF\xBD");
  // This has to end the test on failure, as the lines after it dereference the first child.
  ASSERT_EQ(back.ChildCount(), 1u);
  EXPECT_STREQ(back.FirstChild()->Tag(), "_x003C__x002F_a_x003E_");
  EXPECT_STREQ(back.FirstChild()->AsCString("_x_", "", nullptr),
               "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD past U+10FFFF");
}

TEST(RecordText, EscapesWhatAnAttributeCannotHoldAsItIs) {
  // The apostrophe stays as it is because the writer puts attribute values in double quotes.
  EXPECT_STREQ(zRecordText::Escape("a&b<c>d\"e'f").CString(), "a&amp;b&lt;c&gt;d&quot;e'f");
  // An XML parser turns literal tabs and line breaks in an attribute into spaces, so they survive
  // only as character references.
  EXPECT_STREQ(zRecordText::Escape("tab\tline\nreturn\r").CString(),
               "tab&#x9;line&#xA;return&#xD;");
  EXPECT_STREQ(zRecordText::Escape("caf\xC3\xA9").CString(), "caf\xC3\xA9");
  EXPECT_STREQ(zRecordText::Escape(nullptr).CString(), "");

  // Wine's XmlLite turns character references to white space into spaces.
  const char* const tricky = RunningUnderWine()
                                 ? "<a href=\"x\">&amp; 'q' caf\xC3\xA9"
                                 : "<a href=\"x\">&amp; 'q'\ttab\nline\r\n caf\xC3\xA9";
  zRecord record;
  record.SetCString("s", tricky, kChangeSilent);
  EXPECT_STREQ(ParseBack(zRecordText::Write(record)).AsCString("s", "", nullptr), tricky);
}

// Compares two trees: tags, variable names in order, child structure, and for every
// variable the getter of its own type (strings: the text).
void ExpectSameTree(const zRecord& original, const zRecord& back) {
  EXPECT_STREQ(back.Tag(), original.Tag()[0] != '\0' ? original.Tag() : "record");
  // A failed ASSERT leaves only this call, not the calling test. It keeps the loop from asking for
  // variables that one of the records lacks.
  ASSERT_EQ(back.VariableCount(), original.VariableCount());
  for (size_t i = 0; i < original.VariableCount(); ++i) {
    const char* key = original.VariableName(i);
    SCOPED_TRACE(key);
    EXPECT_STREQ(back.VariableName(i), key);
    switch (original.VariableType(i)) {
      case zType::kInt32:
        // The two defaults differ, here and in the cases below, so a value that neither record can
        // deliver does not compare as equal.
        EXPECT_EQ(back.AsInt32(key, 0), original.AsInt32(key, 1));
        break;
      case zType::kUInt32:
        EXPECT_EQ(back.AsUInt32(key, 0), original.AsUInt32(key, 1));
        break;
      case zType::kBool:
        // A bool needs both pairs of defaults. If the value read back were unreadable, a stored
        // true would fail the first check (false against true) and a stored false the second (true
        // against false).
        EXPECT_EQ(back.AsBool(key, false), original.AsBool(key, true));
        EXPECT_EQ(back.AsBool(key, true), original.AsBool(key, false));
        break;
      case zType::kFloat:
        EXPECT_EQ(back.AsFloat(key, 0.0f), original.AsFloat(key, 1.0f));
        break;
      case zType::kString:
        EXPECT_STREQ(back.AsCString(key, "", nullptr), original.AsCString(key, "x", nullptr));
        break;
    }
  }
  ASSERT_EQ(back.ChildCount(), original.ChildCount());
  // Only the original's pointer is tested for the end; the equal child counts asserted above let
  // the other walk in step with it.
  for (const zRecord *a = original.FirstChild(), *b = back.FirstChild(); a != nullptr;
       a = a->NextSibling(), b = b->NextSibling()) {
    ExpectSameTree(*a, *b);
  }
}

TEST(RecordText, WritingAndParsingBackGivesTheSameTree) {
  zRecord movie;
  movie.SetTag("movie");
  movie.SetCString("format", "QuickTime", kChangeSilent);
  for (const char* type : {"vido", "audo"}) {
    auto* track = new zRecord;
    track->SetTag("track");
    track->SetInt32(FourCC("type"), int32_t(FourCC(type[0] == 'v' ? "vido" : "audo")),
                    kChangeSilent);
    track->SetBool(FourCC("mena"), type[0] == 'v', kChangeSilent);
    track->SetFloat(FourCC("mfps"), 29.97f, kChangeSilent);
    // This is above the int32 maximum of 2147483647, so it comes back right only if the text is
    // read as unsigned.
    track->SetUInt32(FourCC("mtbr"), 4000000000u, kChangeSilent);
    track->SetInt32("qt_max_packet_size", -1438, kChangeSilent);
    track->SetCString(FourCC("mcon"), "MPEG 4 Low Complexity AAC", kChangeSilent);
    track->SetCString("empty", "", kChangeSilent);
    auto* nested = new zRecord;
    nested->SetTag("codec");
    // This record has no tag and is read back tagged "record", which the tree comparison allows
    // for. Both forms are written alike, so the text check at the end still holds.
    nested->AddChild(new zRecord, zRecord::kAppend);
    track->AddChild(nested, zRecord::kAppend);
    movie.AddChild(track, zRecord::kAppend);
  }
  const zString text = zRecordText::Write(movie);
  ExpectSameTree(movie, ParseBack(text));
  // And the text of what was read back is the text that was written.
  EXPECT_EQ(zRecordText::Write(ParseBack(text)), text);
}

}  // namespace
