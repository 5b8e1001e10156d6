// zXML: the mapping of elements to records, and every way a document is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#endif

#include "sill/fourcc.h"
#include "sill/zxml.h"
#include "wine_check.h"

namespace {

// The process id keeps runs of the suite side by side (presets, checkouts) out of each
// other's files.
std::string WriteTempFile(const std::string& name, const std::string& text) {
  const std::string path =
      ::testing::TempDir() + "sill_xml_" + std::to_string(getpid()) + "_" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

int32_t Parse(const std::string& text, zRecord& record) {
  return zXML::ParseText(text.data(), text.size(), record);
}

// A record with something of every kind, to see that a failed parse empties it.
void FillWithLeftovers(zRecord& record) {
  record.SetTag("leftover");
  record.SetInt32("old", 1, kChangeSilent);
  record.AddChild(new zRecord, zRecord::kAppend);
}

void ExpectEmpty(const zRecord& record) {
  EXPECT_STREQ(record.Tag(), "");
  EXPECT_EQ(record.VariableCount(), 0u);
  EXPECT_EQ(record.ChildCount(), 0u);
}

// Parsing `document`, or the file at `path`, into a record holding leftovers gives `status`
// and leaves the record empty.
void ExpectRefused(const std::string& document, int32_t status) {
  zRecord record;
  FillWithLeftovers(record);
  EXPECT_EQ(Parse(document, record), status);
  ExpectEmpty(record);
}

void ExpectFileRefused(const char* path, int32_t status) {
  zRecord record;
  FillWithLeftovers(record);
  EXPECT_EQ(zXML::ParseFile(1, record, path), status);
  ExpectEmpty(record);
}

std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<e>";
  for (int i = 0; i < depth; ++i) text += "</e>";
  return text;
}

constexpr char kPanel[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- a comment -->
<panel name="main" rmOS="win">
  Text is ignored.
  <view name="first" valu="1"/>
  <?processing instruction?>
  <group><view name="inner"/></group>
  <view name="last" label="a &amp; b &lt;c&gt; &quot;q&quot; &#x263A; caf&#233;"/>
  <![CDATA[ignored too]]>
</panel>
)";

TEST(Xml, ElementsBecomeRecordsInDocumentOrder) {
  zRecord record;
  FillWithLeftovers(record);
  ASSERT_EQ(zXML::ParseFile(1, record, WriteTempFile("panel.xml", kPanel).c_str()), zXML::kOk);
  EXPECT_STREQ(record.Tag(), "panel");
  ASSERT_EQ(record.VariableCount(), 2u);
  EXPECT_STREQ(record.VariableName(0), "name");
  EXPECT_STREQ(record.VariableName(1), "rmOS");
  EXPECT_EQ(record.VariableType(1), zType::kString);
  EXPECT_STREQ(record.AsCString(FourCC("rmOS"), nullptr, nullptr), "win");

  ASSERT_EQ(record.ChildCount(), 3u);
  const zRecord* first = record.FirstChild();
  const zRecord* group = first->NextSibling();
  const zRecord* last = record.LastChild();
  EXPECT_STREQ(first->Tag(), "view");
  EXPECT_EQ(first->AsInt32(FourCC("valu"), 0), 1);
  EXPECT_STREQ(group->Tag(), "group");
  ASSERT_EQ(group->ChildCount(), 1u);
  EXPECT_STREQ(group->FirstChild()->AsCString("name", nullptr, nullptr), "inner");
  EXPECT_EQ(group->FirstChild()->ParentRecord(), group);
  EXPECT_STREQ(last->AsCString("label", nullptr, nullptr),
               "a & b <c> \"q\" \xE2\x98\xBA caf\xC3\xA9");
}

TEST(Xml, ParseTextReadsTheSameAsParseFile) {
  zRecord from_file;
  zRecord from_text;
  ASSERT_EQ(zXML::ParseFile(1, from_file, WriteTempFile("same.xml", kPanel).c_str()), zXML::kOk);
  ASSERT_EQ(Parse(kPanel, from_text), zXML::kOk);
  EXPECT_STREQ(from_text.Tag(), from_file.Tag());
  EXPECT_EQ(from_text.ChildCount(), from_file.ChildCount());
  EXPECT_STREQ(from_text.LastChild()->AsCString("label", "", nullptr),
               from_file.LastChild()->AsCString("label", "", nullptr));
}

// Tags, names and values are copied at their measured length: inline up to the string's
// room, on the heap past it, each copy of a few fixed sizes that overlap. Every length
// around those sizes reads back whole, for the first attribute of an element and a later one.
TEST(Xml, TagsNamesAndValuesOfEveryLengthReadBackWhole) {
  const size_t lengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 24, 31, 32, 100};
  for (const size_t length : lengths) {
    SCOPED_TRACE("length " + std::to_string(length));
    std::string text;
    for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + (i * 7) % 26);
    const std::string name = "n" + text;
    const std::string document = "<root><" + text + " " + name + "=\"" + text + "\" later=\"" +
                                 text + "\" empty=\"\"/></root>";
    zRecord record;
    ASSERT_EQ(Parse(document, record), zXML::kOk);
    ASSERT_EQ(record.ChildCount(), 1u);
    const zRecord& element = *record.FirstChild();
    EXPECT_EQ(element.Tag(), text);
    ASSERT_EQ(element.VariableCount(), 3u);
    EXPECT_EQ(element.VariableName(0), name);
    EXPECT_EQ(element.AsCString(name.c_str(), nullptr, nullptr), text);
    EXPECT_EQ(element.AsCString("later", nullptr, nullptr), text);
    EXPECT_STREQ(element.AsCString("empty", nullptr, nullptr), "");
  }
}

#ifndef _WIN32
// A pipe tells no size to read at once: its bytes come in chunks, several of them here.
TEST(Xml, AFileWithoutASizeIsReadWhole) {
  constexpr int kChildren = 20000;
  std::string document = "<m>";
  for (int i = 0; i < kChildren; ++i) document += "<e v=\"" + std::to_string(i) + "\"/>";
  document += "</m>";
  ASSERT_GT(document.size(), 3u * 64 * 1024);
  const std::string path = ::testing::TempDir() + "sill_xml_" + std::to_string(getpid()) + "_pipe";
  std::remove(path.c_str());
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  std::thread writer([&] { std::ofstream(path, std::ios::binary) << document; });
  zRecord record;
  const int32_t status = zXML::ParseFile(1, record, path.c_str());
  writer.join();
  std::remove(path.c_str());
  ASSERT_EQ(status, zXML::kOk);
  ASSERT_EQ(record.ChildCount(), size_t(kChildren));
  EXPECT_STREQ(record.FirstChild()->AsCString("v", "", nullptr), "0");
  EXPECT_STREQ(record.LastChild()->AsCString("v", "", nullptr), "19999");
}
#endif

TEST(Xml, MalformedDocumentsAreRefusedAndLeaveTheRecordEmpty) {
  struct Case {
    const char* document;
    // Wine's XmlLite reports an unclosed element again and again until the depth limit,
    // and takes a name that starts with a digit.
    bool wine_differs;
  };
  const Case cases[] = {
      {"", false},
      {"   ", false},
      {"just text", false},
      {"<a>", true},
      {"<a></b>", false},
      {"<a><b></a></b>", false},
      {"<a", false},
      {"<a x=1/>", false},
      {"<a x=\"1/>", false},
      {"<a x=\"1\" x=\"2\"/>", false},
      {"<a/><b/>", false},
      {"<a/>trailing text", false},
      {"<1a/>", true},
      {"<a>\xFF\xFE</b>", false},
      // One stray byte after the document element: the file's last byte must count too.
      {"<a/>x", false},
      {"<a/>\n\xE7", false},
  };
  for (const Case& c : cases) {
    if (c.wine_differs && RunningUnderWine()) continue;
    SCOPED_TRACE(c.document);
    ExpectRefused(c.document, zXML::kMalformed);
    ExpectFileRefused(WriteTempFile("malformed.xml", c.document).c_str(), zXML::kMalformed);
  }
}

TEST(Xml, ARefusalSaysWhereAndWhy) {
  struct Case {
    std::string document;
    int32_t line;
    int32_t column;      // with pugixml; XmlLite counts its own way (0: not compared)
    const char* reason;  // the reason when it is zXML's own; null: the reader's words
    bool readerFindsIt;  // XmlLite finds this one itself, in its own words
  };
  const Case cases[] = {
      {"<a>\n<b>\n</a>", 3, 3, nullptr, true},
      {"<a x=\"1\"\n   y=2/>", 2, 6, nullptr, true},
      {"<a/>\n  <b/>", 2, 4, "a second document element", true},
      {std::string("<a/>\0junk", 9), 1, 5, "a NUL byte, which XML does not allow", false},
      {std::string("\n\n<a>\n\0</a>", 11), 4, 1, "a NUL byte, which XML does not allow", false},
      {"", 0, 0, "no document element", true},
  };
#ifdef _WIN32
  const bool xmlLite = true;
#else
  const bool xmlLite = false;
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    for (const bool fromFile : {false, true}) {
      zRecord record;
      zXML::Error error;
      const int32_t status =
          fromFile
              ? zXML::ParseFile(1, record, WriteTempFile("where.xml", c.document).c_str(), &error)
              : zXML::ParseText(c.document.data(), c.document.size(), record, &error);
      EXPECT_EQ(status, zXML::kMalformed);
      EXPECT_EQ(error.line, c.line);
#ifndef _WIN32
      EXPECT_EQ(error.column, c.column);
#endif
      if (c.reason != nullptr && !(xmlLite && c.readerFindsIt)) {
        EXPECT_STREQ(error.reason, c.reason);
      } else {
        EXPECT_NE(error.reason[0], '\0');
      }
    }
  }
  // A document that reads leaves the error empty.
  zRecord record;
  zXML::Error error;
  error.line = 9;
  EXPECT_EQ(zXML::ParseText("<a/>", 4, record, &error), zXML::kOk);
  EXPECT_EQ(error.line, 0);
  EXPECT_STREQ(error.reason, "");
}

// A character reference to NUL cut the value short, and one to a surrogate or past U+10FFFF
// gave bytes that are no UTF-8; one to another character XML does not have (a control
// character, U+FFFE, U+FFFF) only XmlLite refused. Each is refused where it stands, in text
// or in a value, read from memory or from a file, on both platforms alike.
TEST(Xml, ACharacterReferenceToNoCharacterIsRefusedWhereItStands) {
  constexpr char kNul[] = "a character reference to NUL, which XML does not allow";
  constexpr char kSurrogate[] =
      "a character reference to a surrogate (U+D800 to U+DFFF), which XML does not allow";
  constexpr char kPast[] = "a character reference past U+10FFFF, which XML does not allow";
  constexpr char kControl[] =
      "a character reference to a control character other than a tab or line break, which XML "
      "does not allow";
  constexpr char kNonCharacter[] =
      "a character reference to U+FFFE or U+FFFF, which XML does not allow";
  const struct {
    const char* document;
    int32_t line;
    int32_t column;
    const char* reason;
  } cases[] = {
      {"<panel title=\"Export&#0; Settings\"/>", 1, 21, kNul},
      {"<a t=\"&#x0;\"/>", 1, 7, kNul},
      {"<a t='&#00000;'/>", 1, 7, kNul},
      {"<a>\n  text &#0;</a>", 2, 8, kNul},
      {"<a t=\"&#x1;\"/>", 1, 7, kControl},
      {"<a t=\"&#31;\"/>", 1, 7, kControl},
      {"<a t=\"&#xB;\"/>", 1, 7, kControl},
      {"<a t=\"&#xFFFE;\"/>", 1, 7, kNonCharacter},
      {"<a t=\"&#65535;\"/>", 1, 7, kNonCharacter},
      {"<a t=\"&#xD800;\"/>", 1, 7, kSurrogate},
      {"<a t=\"&#xdfff;\"/>", 1, 7, kSurrogate},
      {"<a t=\"&#55296;\"/>", 1, 7, kSurrogate},
      {"<a t=\"&#x110000;\"/>", 1, 7, kPast},
      {"<a t=\"&#1114112;\"/>", 1, 7, kPast},
      // Numbers that wrapped around to a character in pugixml's arithmetic.
      {"<a t=\"&#x100000041;\"/>", 1, 7, kPast},
      {"<a t=\"&#99999999999999999999999;\"/>", 1, 7, kPast},
      // The first bad one counts, after good ones and markup that holds none.
      {"<a t=\"&#65;\">\n<!-- &#0; -->\n<b u=\"'\" v=\"&#xD800;\"/></a>", 3, 13, kSurrogate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    const std::string document = c.document;
    for (const bool fromFile : {false, true}) {
      zRecord record;
      FillWithLeftovers(record);
      zXML::Error error;
      const int32_t status =
          fromFile ? zXML::ParseFile(1, record, WriteTempFile("ref.xml", document).c_str(), &error)
                   : zXML::ParseText(document.data(), document.size(), record, &error);
      EXPECT_EQ(status, zXML::kMalformed);
      EXPECT_EQ(error.line, c.line);
      EXPECT_EQ(error.column, c.column);
      EXPECT_STREQ(error.reason, c.reason);
      ExpectEmpty(record);
    }
    // Without a place to say why (pugixml parses a file in place then).
    ExpectFileRefused(WriteTempFile("ref_in_place.xml", document).c_str(), zXML::kMalformed);
  }
}

// The characters beside those refused still read, and so does markup in which a reference
// is only text (a comment, a CDATA section, a processing instruction).
TEST(Xml, CharacterReferencesToCharactersStillRead) {
  const struct {
    const char* document;
    const char* value;  // of t
    // Wine's XmlLite turns a referenced tab or line break into a space, as it would a raw
    // one, and refuses a reference past U+FFFF.
    bool wine_differs;
  } cases[] = {
      {"<a t=\"&#9;&#xA;&#13;\"/>", "\t\n\r", true},
      {"<a t=\"&#x20;&#xD7FF;&#xE000;&#xFFFD;\"/>", " \xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD", false},
      {"<a t=\"&#x10000;\"/>", "\xF0\x90\x80\x80", true},
      {"<a t=\"&#x10FFFF;\"/>", "\xF4\x8F\xBF\xBF", true},
      {"<a t=\"&#0065;&#x0041;\"/>", "AA", false},
      {"<!-- it's &#0; --><a t=\"x\"/>", "x", false},
      {"<a t=\"x\">&#65;<![CDATA[\"&#0;&#xD800;]]></a>", "x", false},
      {"<a t=\"x\"><?pi a=\"&#x110000;\"?></a>", "x", false},
  };
  for (const auto& c : cases) {
    if (c.wine_differs && RunningUnderWine()) continue;
    SCOPED_TRACE(c.document);
    for (const bool fromFile : {false, true}) {
      zRecord record;
      const int32_t status =
          fromFile ? zXML::ParseFile(1, record, WriteTempFile("ref_ok.xml", c.document).c_str())
                   : Parse(c.document, record);
      EXPECT_EQ(status, zXML::kOk);
      EXPECT_STREQ(record.AsCString("t", nullptr, nullptr), c.value);
    }
  }
}

TEST(Xml, DocumentsWithADtdAreRefused) {
  const char* const documents[] = {
      "<!DOCTYPE a><a/>",
      "<!DOCTYPE a [<!ENTITY x \"expanded\">]><a v=\"&x;\"/>",
      "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>",
      "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY l0 \"ha\"><!ENTITY l1 \"&l0;&l0;\">]><a/>",
  };
  for (const char* document : documents) {
    SCOPED_TRACE(document);
    ExpectRefused(document, zXML::kMalformed);
  }
}

TEST(Xml, NestingDeeperThanTheLimitIsRefused) {
  zRecord record;
  ASSERT_EQ(Parse(Nested(zXML::kMaxDepth), record), zXML::kOk);
  int depth = 1;
  for (const zRecord* r = &record; r->FirstChild() != nullptr; r = r->FirstChild()) ++depth;
  EXPECT_EQ(depth, zXML::kMaxDepth);

  for (int too_deep : {zXML::kMaxDepth + 1, 100000}) {
    SCOPED_TRACE(too_deep);
    ExpectRefused(Nested(too_deep), zXML::kTooDeep);
  }
}

TEST(Xml, InputLargerThanTheLimitIsRefused) {
  // "<a/>" padded with spaces to exactly the limit, and one byte more.
  std::string text = "<a/>";
  text.resize(zXML::kMaxBytes, ' ');
  zRecord record;
  EXPECT_EQ(Parse(text, record), zXML::kOk);
  EXPECT_EQ(zXML::ParseFile(1, record, WriteTempFile("limit.xml", text).c_str()), zXML::kOk);
  EXPECT_STREQ(record.Tag(), "a");

  text += ' ';
  ExpectRefused(text, zXML::kTooLarge);
  const std::string path = WriteTempFile("large.xml", text);
  ExpectFileRefused(path.c_str(), zXML::kTooLarge);
  std::remove(path.c_str());
}

// An element with `count` attributes a0="" a1="" ..., and a document of `count` elements.
std::string WideElement(size_t count) {
  std::string text = "<w";
  for (size_t i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"\"";
  return text + "/>";
}

std::string ManyElements(size_t count) {
  std::string text = "<m>";
  for (size_t i = 1; i < count; ++i) text += "<e/>";
  return text + "</m>";
}

// Widths around 32, where a record takes an index and the reader stops gathering an
// element's attributes before it reports them, and beyond.
TEST(Xml, WideElementsKeepDocumentOrderAndRefuseARepeat) {
  const size_t width = 2 * zRecord::kIndexThreshold + 1;
  zRecord record;
  for (const size_t count : {size_t{31}, size_t{32}, size_t{33}, width}) {
    SCOPED_TRACE(count);
    ASSERT_EQ(Parse(WideElement(count), record), zXML::kOk);
    ASSERT_EQ(record.VariableCount(), count);
    for (size_t i = 0; i < count; ++i) {
      const std::string name = "a" + std::to_string(i);
      EXPECT_STREQ(record.VariableName(i), name.c_str());
      EXPECT_STREQ(record.AsCString(name.c_str(), nullptr, nullptr), "");
    }
  }
  std::string repeated = WideElement(width);
  repeated.insert(repeated.size() - 2, " a7=\"again\"");
  EXPECT_EQ(Parse(repeated, record), zXML::kMalformed);
  ExpectEmpty(record);
}

// A repeated attribute on a narrow element, wherever it stands, is refused as on a wide one,
// and so is the same name on the document element and its child.
TEST(Xml, ARepeatedAttributeIsRefusedAndSaysWhich) {
  struct Case {
    const char* document;
    const char* name;  // the repeated one; null: the document reads
  };
  const Case cases[] = {
      {"<a x=\"1\" x=\"2\"/>", "x"},
      {"<a x=\"1\" y=\"2\" x=\"3\"/>", "x"},
      {"<a x=\"1\" y=\"2\" y=\"3\"/>", "y"},
      {"<a><b z=\"1\"/><b q=\"1\" z=\"2\" q=\"3\"/></a>", "q"},
      {"<a x=\"1\"><b x=\"2\"/></a>", nullptr},
      {"<a x=\"1\" xx=\"2\" X=\"3\"/>", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    zRecord record;
    zXML::Error error;
    const int32_t status = zXML::ParseText(c.document, std::strlen(c.document), record, &error);
    if (c.name == nullptr) {
      EXPECT_EQ(status, zXML::kOk);
      continue;
    }
    EXPECT_EQ(status, zXML::kMalformed);
    ExpectEmpty(record);
#ifndef _WIN32
    EXPECT_EQ(std::string(error.reason),
              std::string("the attribute \"") + c.name + "\" is repeated");
#endif
  }
}

TEST(Xml, MoreAttributesOnAnElementThanTheLimitAreRefused) {
  zRecord record;
  ASSERT_EQ(Parse(WideElement(zXML::kMaxAttributes), record), zXML::kOk);
  EXPECT_EQ(record.VariableCount(), zXML::kMaxAttributes);
  // On the document element, and on one below it.
  const std::string wide = WideElement(zXML::kMaxAttributes + 1);
  for (const std::string& document : {wide, "<m><e/>" + wide + "</m>"}) {
    ExpectRefused(document, zXML::kTooManyAttributes);
  }
}

TEST(Xml, MoreElementsThanTheLimitAreRefused) {
  zRecord record;
  ASSERT_EQ(Parse(ManyElements(zXML::kMaxElements), record), zXML::kOk);
  EXPECT_EQ(record.ChildCount(), zXML::kMaxElements - 1);
  const std::string path = WriteTempFile("many.xml", ManyElements(zXML::kMaxElements + 1));
  ExpectFileRefused(path.c_str(), zXML::kTooManyElements);
  std::remove(path.c_str());
}

TEST(Xml, MoreAttributesInADocumentThanTheLimitAreRefused) {
  // Children as wide as an element may be, together holding as many attributes as a
  // document may.
  static_assert(zXML::kMaxDocumentAttributes % zXML::kMaxAttributes == 0);
  std::string document = "<m>";
  for (size_t i = 0; i < zXML::kMaxDocumentAttributes / zXML::kMaxAttributes; ++i) {
    document += WideElement(zXML::kMaxAttributes);
  }
  zRecord record;
  ASSERT_EQ(Parse(document + "</m>", record), zXML::kOk);
  EXPECT_EQ(record.LastChild()->VariableCount(), zXML::kMaxAttributes);
  ExpectRefused(document + "<e x=\"\"/></m>", zXML::kTooManyDocumentAttributes);
}

TEST(Xml, FilesThatCannotBeReadAreReported) {
  const std::string missing = ::testing::TempDir() + "sill_xml_no_such_file.xml";
  const std::string folder = ::testing::TempDir();
  for (const char* path : {missing.c_str(), folder.c_str(), static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(path != nullptr ? path : "null");
    ExpectFileRefused(path, zXML::kCannotRead);
  }
}

}  // namespace
