// Files at and over the reader's caps on attributes per element, elements per document and
// attributes per document:
// a settings file over a cap is refused with the record left empty, a GUI description over
// one gives no panel; at the caps both read.
#include <gtest/gtest.h>

#include <string>

#include "robust_session.h"
#include "session/record_file.h"
#include "sill/zxml.h"
#include "validate/scratch_folder.h"

namespace {

// `count` attributes x0="" x1="" ... for an element's start tag.
std::string Attributes(size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += " x" + std::to_string(i) + "=\"\"";
  return text;
}

// `count` elements in all: the document element `<root ...>` and count - 1 empty children.
std::string Elements(const std::string& root, size_t count) {
  std::string text = "<" + root + ">";
  for (size_t i = 1; i < count; ++i) text += "<e/>";
  return text + "</" + root.substr(0, root.find(' ')) + ">";
}

// `count` attributes in all, on tracks as wide as the cap on one element allows.
std::string DocumentAttributes(size_t count) {
  std::string text = "<movie>";
  for (; count > zXML::kMaxAttributes; count -= zXML::kMaxAttributes) {
    text += "<track" + Attributes(zXML::kMaxAttributes) + "/>";
  }
  return text + "<track" + Attributes(count) + "/></movie>";
}

struct CapCase {
  const char* what;
  std::string settings;
  const char* refusal;  // the host's message after the file's name; null: the file reads
};

const CapCase kCapCases[] = {
    {"a track with as many attributes as the cap",
     "<movie><track" + Attributes(zXML::kMaxAttributes) + "/></movie>", nullptr},
    {"a track with one attribute over the cap",
     "<movie><track" + Attributes(zXML::kMaxAttributes + 1) + "/></movie>",
     "has an element with more than 200000 attributes"},
    {"as many elements as the cap", Elements("movie", zXML::kMaxElements), nullptr},
    {"as many attributes in all as the cap", DocumentAttributes(zXML::kMaxDocumentAttributes),
     nullptr},
    {"one attribute in all over the cap", DocumentAttributes(zXML::kMaxDocumentAttributes + 1),
     "has more than 1000000 attributes in all"},
    {"one element over the cap", Elements("movie", zXML::kMaxElements + 1),
     "has more than 500000 elements"},
};

class SettingsFileCap : public testing::TestWithParam<CapCase> {};

TEST_P(SettingsFileCap, IsReadOrRefusedWithTheRecordEmpty) {
  const CapCase& file = GetParam();
  ferrule_host::ScratchFolder folder;
  ASSERT_TRUE(folder.Write("settings.xml", file.settings));
  zRecord record;
  std::string error;
  const bool read =
      ferrule_host::ReadRecordFile(folder.File("settings.xml"), "settings.xml", record, &error);
  EXPECT_EQ(read, file.refusal == nullptr);
  if (read) {
    EXPECT_STREQ(record.Tag(), "movie");
  } else {
    EXPECT_EQ(error, std::string("\"settings.xml\" ") + file.refusal);
    EXPECT_EQ(record.ChildCount(), 0u);
    EXPECT_EQ(record.VariableCount(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsFileCap, testing::ValuesIn(kCapCases),
                         [](const testing::TestParamInfo<CapCase>& test) {
                           return TestName(test.param.what);
                         });

TEST(GuiDescriptionCap, OverAnyCapGivesNoPanel) {
  const std::string over[] = {
      "<window name=\"w\"" + Attributes(zXML::kMaxAttributes + 1) + "/>",
      Elements("window name=\"w\"", zXML::kMaxElements + 1),
      "<window name=\"w\">" + DocumentAttributes(zXML::kMaxDocumentAttributes) + "</window>",
  };
  for (const std::string& description : over) {
    PluginFolderCopy folder;
    folder.Replace("ferrule.xml", description);
    RobustSession session(ParseRecord("<movie/>"), 0xC, -3033, folder.Path());
    EXPECT_EQ(session->Panel(), nullptr);
    zRecord settings;
    EXPECT_EQ(session->GetSettings(settings), -3032);
  }
}

}  // namespace
