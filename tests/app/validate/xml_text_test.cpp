// Text for the JUnit report's attributes: whatever bytes come in, what goes out is XML 1.0.
#include "validate/xml_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(XmlAttributeText, MarkupIsEscapedAndWhatXmlCannotCarryReplaced) {
  const std::string replacement = "\xEF\xBF\xBD";
  const struct {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"plain text", "plain text"},
      {"a&b<c>d\"e", "a&amp;b&lt;c&gt;d&quot;e"},
      {"tab\tline\nreturn\r", "tab&#9;line&#10;return&#13;"},
      {std::string("nul\0x", 5), "nul" + replacement + "x"},
      {"\x01\x1b\x7f", replacement + replacement + "\x7f"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAC",
       "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAC"},
      {"\xEF\xBF\xBE|\xEF\xBF\xBF", replacement + "|" + replacement},  // U+FFFE, U+FFFF
      {"\xEF\xBF\xBD", replacement},                                   // U+FFFD stays
      {"\xED\xA0\x80", replacement + replacement + replacement},       // a surrogate
      {"a\xFF"
       "b",
       "a" + replacement + "b"},                // no UTF-8 lead
      {"\xC0\xAF", replacement + replacement},  // an overlong '/'
      {"\xE2\x82", replacement + replacement},  // cut short
      {"\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},  // > U+10FFFF
      {"\xE2\x28\xA1", replacement + "(" + replacement},  // a bad continuation
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.text);
    EXPECT_EQ(ferrule_host::XmlAttributeText(entry.text), entry.escaped);
  }
}

}  // namespace
