// docs/script-language.md against the code it describes: one section per action of the
// action table, each opening with the table's usage line, and the caps and status meanings
// as the code has them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "script/script_action.h"
#include "script/script_reader.h"
#include "script/status_meaning.h"
#include "sdk/export_gui.h"

namespace ferrule_host {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> DocumentLines() {
  std::ifstream file(FERRULE_SOURCE_DIR "/docs/script-language.md");
  std::stringstream text;
  text << file.rdbuf();
  return Lines(text.str());
}

// The "### NAME" headings of the "## Actions" section, and the first non-empty line of each.
struct Section {
  std::string name;
  std::string firstLine;
};

std::vector<Section> ActionSections(const std::vector<std::string>& lines) {
  std::vector<Section> sections;
  bool inActions = false;
  for (const std::string& line : lines) {
    if (line.rfind("## ", 0) == 0) inActions = line == "## Actions";
    if (!inActions) continue;
    if (line.rfind("### ", 0) == 0) {
      sections.push_back({line.substr(4), ""});
    } else if (!sections.empty() && sections.back().firstLine.empty() && !line.empty()) {
      sections.back().firstLine = line;
    }
  }
  return sections;
}

TEST(ScriptLanguageDoc, HasOneSectionPerActionOpeningWithItsUsage) {
  const std::vector<std::string> lines = DocumentLines();
  ASSERT_FALSE(lines.empty()) << "docs/script-language.md cannot be read";
  const std::vector<Section> sections = ActionSections(lines);
  std::vector<std::string> documented;
  for (const Section& section : sections) documented.push_back(section.name);
  // Missing ones, ones that are no action, and the order of the table.
  EXPECT_EQ(documented, ActionNames());

  const std::vector<std::string> usages = Lines(ActionUsages(""));
  ASSERT_EQ(usages.size(), ActionNames().size());
  for (size_t i = 0; i < sections.size() && i < usages.size(); ++i) {
    EXPECT_EQ(sections[i].firstLine, "`" + usages[i] + "`") << sections[i].name;
  }
}

TEST(ScriptLanguageDoc, StatesTheCapsAndStatusesOfTheCode) {
  std::string text;
  for (const std::string& line : DocumentLines()) text += line + "\n";
  for (const std::string& cap : {std::to_string(ScriptReader::kMaxLineBytes),
                                 std::to_string(ScriptReader::kMaxScriptBytes)}) {
    EXPECT_NE(text.find("at most " + cap + " bytes"), std::string::npos) << cap;
  }
  for (const long status : {kExportNoPanel, kExportNoGUI}) {
    const std::string row = "| " + std::to_string(status) + " | " + StatusMeaning(status) + " |\n";
    EXPECT_NE(text.find(row), std::string::npos) << row;
  }
}

}  // namespace
}  // namespace ferrule_host
