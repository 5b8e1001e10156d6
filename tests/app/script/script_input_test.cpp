// Script lines the host refuses: each gives its reason, and nothing of it runs: the record
// read back and the open glasses are as before, and the next good line still works.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "robust_session.h"
#include "script/script_runner.h"

namespace {

struct ScriptCase {
  const char* line;
  // The whole message RunLine returns, compared exactly; an empty one would mean the line ran.
  const char* error;
};

// The cases cover refusals by the parser and those that need the open panel, such as a view that
// does not exist, a view of the wrong kind or an index outside its menu. Some numbers are well
// formed but too large: 99999999999 exceeds a 32-bit integer, 1e39 exceeds the largest float
// (about 3.4e38), and 0x1FFFFFFFF needs 33 bits. A menu of 15 items takes 0 to 14, so 99 and -1
// both fail.
const ScriptCase kScriptCases[] = {
    {"frobnicate",
     "unknown action \"frobnicate\"; actions: get apply type choose slide click set "
     "command show views close create"},
    {"GET",
     "unknown action \"GET\"; actions: get apply type choose slide click set command show "
     "views close create"},
    {"clik video_enabled",
     "unknown action \"clik\" (did you mean \"click\"?); actions: get apply "
     "type choose slide click set command show views close create"},
    {"type", "missing argument (usage: type VIEW [TEXT])"},
    {"choose video_fps_combo", "missing argument (usage: choose VIEW INDEX)"},
    {"choose video_fps_combo 1 2", "too many arguments (usage: choose VIEW INDEX)"},
    {"choose video_fps_combo x", "INDEX \"x\" is not an integer"},
    {"choose video_fps_combo 99999999999", "INDEX \"99999999999\" is not an integer"},
    {"slide video_quality abc", "VALUE \"abc\" is not a number"},
    {"slide video_quality 1e39", "VALUE \"1e39\" is not a number"},
    {"create 0x1FFFFFFFF", "N \"0x1FFFFFFFF\" is not a flags value (decimal or 0x hex)"},
    {"create -1", "N \"-1\" is not a flags value (decimal or 0x hex)"},
    {"click no_such_view", "no view \"no_such_view\""},
    {"click lock_aspekt", "no view \"lock_aspekt\" (did you mean \"lock_aspect\"?)"},
    {"choose video_fps_combo 99",
     "choose: INDEX 99 is outside the menu of \"video_fps_combo\", which has 15 items (its items "
     "are 0 to 14)"},
    {"choose video_fps_combo -1",
     "choose: INDEX -1 is outside the menu of \"video_fps_combo\", which has 15 items (its items "
     "are 0 to 14)"},
    {"set video_width a<b 1", "KEY \"a<b\" is not an XML name"},
    {"set video_width 9lives 1", "KEY \"9lives\" is not an XML name"},
    {"type video_enabled 5", "type needs a textfield, \"video_enabled\" is a checkbox"},
    {"slide video_width 0.5", "slide needs a slider, \"video_width\" is a textfield"},
    {"choose lock_aspect 1", "choose needs a popup or combo, \"lock_aspect\" is a checkbox"},
    {"set video_width name other", "the property \"name\" cannot be changed"},
    {"apply missing.xml", "\"missing.xml\" cannot be read"},
    {"apply malformed.xml",
     "\"malformed.xml\" is not a well-formed record: line 3, column 1: Error parsing start "
     "element tag"},
};

class ScriptLine : public testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptLine, IsRefusedWithItsReasonAndChangesNothing) {
  const ScriptCase& script = GetParam();
  // The width starts at 640, a value other than the 320 default, so a reset to defaults would show
  // in the comparison as well as an edit.
  RobustSession session(ParseRecord("<movie><track type=\"'vido'\" mwid=\"640\"/></movie>"), 0xC);
  std::ostringstream out;
  // File names in apply lines are looked up in this records folder, which is where malformed.xml
  // comes from.
  ferrule_host::ScriptRunner runner(*session, out, FERRULE_SOURCE_DIR "/tests/scripts/records", 0);
  // Compared as read back from the panel, not with the record above, because the panel fills in
  // many more keys.
  const std::string before = Text(session.ReadBack());
  EXPECT_EQ(runner.RunLine(script.line), script.error);
  // The reason is only returned; a refused line must leave nothing in the output stream.
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(Text(session.ReadBack()), before);
  EXPECT_EQ(session->OpenDialogCount(), 0u);
  // Runs on the same runner and session, so an error state left behind by the refused line would
  // be caught here. The new width differs from the initial 640, which proves that the line took
  // effect.
  EXPECT_EQ(runner.RunLine("type video_width 720"), "");
  EXPECT_EQ(session.Video("mwid"), "720");
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptLine, testing::ValuesIn(kScriptCases),
                         [](const testing::TestParamInfo<ScriptCase>& test) {
                           // Test names must be unique within a suite, and TestName folds all
                           // punctuation to underscores, so the index keeps lines that differ only
                           // in punctuation apart.
                           return TestName(test.param.line) + "_" + std::to_string(test.index);
                         });

}  // namespace
