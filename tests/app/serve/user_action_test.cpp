/*
 * Checks the way from a user's action, sent as JSON, to a line of a script and back.
 * ActionFromJson fills in an Action and its line, ScriptLine writes a line from an Action, and
 * ParseActionLine turns a line into an Action again. What comes back must equal what went in, and
 * input that would not survive the trip must be refused. The length limit is checked against
 * ScriptReader itself.
 */
#include "serve/user_action.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "script/script_reader.h"

namespace ferrule_host {
namespace {

using json = nlohmann::json;

// Each action of the page, the script line it is written as, and that line read back.
TEST(UserActionTest, EachActionIsWrittenAsTheScriptLineThatReadsBackAsIt) {
  // Typed text and a set value run to the end of the line, so inner spaces and # are kept. An
  // empty typed text leaves out the space after the view too. Numbers take a short form:
  // 0.000012345 becomes 1.2345e-05.
  const struct {
    const char* body;
    const char* line;
  } cases[] = {
      {R"({"action": "type", "view": "video_width", "text": "640"})", "type video_width 640"},
      {R"({"action": "type", "view": "video_width", "text": "abc"})", "type video_width abc"},
      {R"({"action": "type", "view": "key_frame_every", "text": ""})", "type key_frame_every"},
      {R"({"action": "type", "view": "v", "text": "a  b # c"})", "type v a  b # c"},
      {R"({"action": "choose", "view": "profile_popup", "index": 2})", "choose profile_popup 2"},
      {R"({"action": "choose", "view": "profile_popup", "index": -1})", "choose profile_popup -1"},
      {R"({"action": "slide", "view": "video_quality", "value": 0.3})", "slide video_quality 0.3"},
      {R"({"action": "slide", "view": "video_quality", "value": 1})", "slide video_quality 1"},
      {R"({"action": "slide", "view": "q", "value": 0.000012345})", "slide q 1.2345e-05"},
      {R"({"action": "slide", "view": "q", "value": -2.5})", "slide q -2.5"},
      {R"({"action": "click", "view": "lock_aspect"})", "click lock_aspect"},
      {R"({"action": "set", "view": "limit_dr_cb", "key": "valu", "value": "1"})",
       "set limit_dr_cb valu 1"},
      {R"({"action": "set", "view": "v", "key": "titl", "value": "Two words"})",
       "set v titl Two words"},
      {R"({"action": "command", "command": "cmd_qt_kf_every"})", "command cmd_qt_kf_every"},
  };
  for (const auto& c : cases) {
    Action action;
    std::string line;
    std::string error;
    // A failure here ends the test, since the checks below need an action that was filled in.
    ASSERT_TRUE(ActionFromJson(json::parse(c.body), &action, &line, &error)) << c.body << error;
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(ScriptLine(action), c.line);
    const ParsedLine parsed = ParseActionLine(line);
    ASSERT_TRUE(parsed.action) << line << ": " << parsed.error;
    EXPECT_EQ(parsed.action->kind, action.kind) << line;
    // Fields that an action's kind does not use are compared too, so both ways must leave them at
    // the same values.
    EXPECT_EQ(parsed.action->view, action.view) << line;
    EXPECT_EQ(parsed.action->key, action.key) << line;
    EXPECT_EQ(parsed.action->text, action.text) << line;
    EXPECT_EQ(parsed.action->index, action.index) << line;
    // Compared exactly, so the written digits must be enough to give the same number again.
    EXPECT_EQ(parsed.action->value, action.value) << line;
  }
}

// Actions that no script line can carry are refused before anything runs; an action or
// line from before stays as it was.
TEST(UserActionTest, ActionsThatNoScriptLineCarriesAreRefused) {
  const struct {
    const char* body;
    const char* error;
  } cases[] = {
      {R"({"action": "type", "view": "video_width", "text": " 640"})", "script line"},
      {R"({"action": "type", "view": "video_width", "text": "640 "})", "script line"},
      {R"({"action": "type", "view": "video_width", "text": "6\n40"})", "script line"},
      {R"({"action": "type", "view": "video_width", "text": "640\r"})", "script line"},
      {R"({"action": "type", "view": "video_width", "text": "6\u000040"})", "script line"},
      {R"({"action": "type", "view": "video width", "text": "640"})", "script line"},
      {R"({"action": "click", "view": "a\tb"})", "script line"},
      {R"({"action": "set", "view": "v", "key": "my key", "value": "1"})", "script line"},
      {R"({"action": "set", "view": "v", "key": "valu", "value": ""})", "script line"},
      {R"({"action": "set", "view": "v", "key": "", "value": "1"})", "script line"},
      {R"({"action": "command", "command": ""})", "script line"},
      {R"({"action": "command", "command": "cmd_a cmd_b"})", "script line"},
      {R"({"action": "click", "view": ""})", "no view \"\""},
      {R"({"action": "type", "text": "1"})", "type needs \"view\", a string"},
  };
  for (const auto& c : cases) {
    Action action;
    // Marker values show that a refusal writes to neither output.
    action.view = "kept";
    std::string line = "kept";
    std::string error;
    EXPECT_FALSE(ActionFromJson(json::parse(c.body), &action, &line, &error)) << c.body;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.body << ": " << error;
    EXPECT_EQ(action.view, "kept") << c.body;
    EXPECT_EQ(line, "kept") << c.body;
  }
}

// The API and the script reader share one line cap: a typed text whose line is as long as
// the reader takes is accepted and reads back; one byte more is refused.
TEST(UserActionTest, ALineIsRefusedExactlyWhenTheScriptReaderWouldRefuseIt) {
  const std::string prefix = "type video_width ";
  for (const size_t length : {ScriptReader::kMaxLineBytes, ScriptReader::kMaxLineBytes + 1}) {
    SCOPED_TRACE(length);
    // The cap counts the whole line: the prefix is 17 bytes, so 65519 sevens still fit in 65536
    // and 65520 do not.
    const std::string text(length - prefix.size(), '7');
    const json body = {{"action", "type"}, {"view", "video_width"}, {"text", text}};
    Action action;
    std::string line;
    std::string error;
    const bool accepted = ActionFromJson(body, &action, &line, &error);

    // The line break added here does not count towards the cap.
    std::istringstream script(prefix + text + "\n");
    ScriptReader reader(script);
    std::string read;
    std::string readError;
    const bool readable = reader.Next(&read, &readError) == ScriptReader::Result::kLine;
    EXPECT_EQ(accepted, readable) << error << readError;
    // The check above would also hold if both sides took or refused both lengths; this one fixes
    // where the limit lies.
    EXPECT_EQ(accepted, length == ScriptReader::kMaxLineBytes);
    if (accepted) {
      EXPECT_EQ(line, read);
    } else {
      EXPECT_NE(error.find("longer than 65536 bytes"), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace ferrule_host
