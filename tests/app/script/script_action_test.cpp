// Parsing of session script lines: words, the rest of a line, numbers, and what is wrong.
#include "script/script_action.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrule_host {
namespace {

// A skipped line is the third outcome of parsing, beside an action and an error: both the action
// and the error text are empty. The lone carriage return stands for a blank line of a file with
// CRLF line ends, and the indented #get shows that leading blanks do not hide a comment.
TEST(ScriptActionTest, BlankAndCommentLinesAreSkipped) {
  for (const char* line : {"", "   ", "\t", "\r", "# a comment", "  #get", "#"}) {
    SCOPED_TRACE(line);
    const ParsedLine parsed = ParseActionLine(line);
    EXPECT_FALSE(parsed.action.has_value());
    EXPECT_EQ(parsed.error, "");
  }
}

// Fields an action does not use must stay empty, so each case states view, key and text even when
// blank. Blanks between words may be spaces or tabs in a run, while the last argument is the rest
// of the line: inner spaces stay, as in "720 x 576", and trailing ones go.
TEST(ScriptActionTest, ActionsAndTheirArguments) {
  struct Case {
    const char* line;
    ActionKind kind;
    const char* view;
    const char* key;
    // The rest-of-line argument: a file for apply, the typed text for type, the value for set. It
    // may be empty for type, which is how a script clears a field.
    const char* text;
  } cases[] = {
      {"get", ActionKind::kGet, "", "", ""},
      {"  get  \r", ActionKind::kGet, "", "", ""},
      {"apply records/my movie.xml", ActionKind::kApply, "", "", "records/my movie.xml"},
      {"type video_width 640", ActionKind::kType, "video_width", "", "640"},
      {"type\tvideo_width \t 720 x 576  ", ActionKind::kType, "video_width", "", "720 x 576"},
      {"type video_width", ActionKind::kType, "video_width", "", ""},
      {"click lock_aspect", ActionKind::kClick, "lock_aspect", "", ""},
      {"set lock_aspect titl Keep the ratio", ActionKind::kSet, "lock_aspect", "titl",
       "Keep the ratio"},
      {"command cmd_cancel", ActionKind::kCommand, "cmd_cancel", "", ""},
      {"show #odd_name", ActionKind::kShow, "#odd_name", "", ""},
      {"close", ActionKind::kClose, "", "", ""},
      {"views", ActionKind::kViews, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedLine parsed = ParseActionLine(c.line);
    // Fatal, as is the check below, because the expectations after them dereference the optional
    // action.
    ASSERT_EQ(parsed.error, "");
    ASSERT_TRUE(parsed.action.has_value());
    EXPECT_EQ(parsed.action->kind, c.kind);
    EXPECT_EQ(parsed.action->view, c.view);
    EXPECT_EQ(parsed.action->key, c.key);
    EXPECT_EQ(parsed.action->text, c.text);
  }
}

// Number arguments are converted while parsing, so a bad one is reported before anything runs.
TEST(ScriptActionTest, NumbersAreParsedWithTheLine) {
  ParsedLine choose = ParseActionLine("choose video_fps_combo 13");
  ASSERT_TRUE(choose.action.has_value());
  EXPECT_EQ(choose.action->index, 13);

  ParsedLine slide = ParseActionLine("slide video_quality 0.9999");
  ASSERT_TRUE(slide.action.has_value());
  // Exact equality holds only if the text is rounded to the nearest float, the same value the
  // compiler gives the literal.
  EXPECT_EQ(slide.action->value, 0.9999f);

  ParsedLine create = ParseActionLine("create 0xC");
  ASSERT_TRUE(create.action.has_value());
  // Hexadecimal is accepted for flags: 0xC is 12.
  EXPECT_EQ(create.action->flags, 12u);

  ParsedLine plainCreate = ParseActionLine("create");
  ASSERT_TRUE(plainCreate.action.has_value());
  // Leaving out N is kept apart from giving 0, so whoever runs the action can tell that no flags
  // were written.
  EXPECT_FALSE(plainCreate.action->flags.has_value());
}

TEST(ScriptActionTest, WhatIsWrongWithALine) {
  struct Case {
    // A std::string, because one case holds a NUL that would end a C string. Its length of 22 is
    // 19 characters of text, the NUL, a space and a digit; the message counts bytes from 1, so the
    // NUL is byte 20.
    std::string line;
    const char* error;
  } cases[] = {
      {"jump",
       "unknown action \"jump\"; actions: get apply type choose slide click set command "
       "show views close create"},
      {"clik",
       "unknown action \"clik\" (did you mean \"click\"?); actions: get apply type "
       "choose slide click set command show views close create"},
      {"Get",
       "unknown action \"Get\" (did you mean \"get\" or \"set\"?); actions: get apply "
       "type choose slide click set command show views close create"},
      {"views all", "too many arguments (usage: views)"},
      {std::string("type video_width 64\0 0", 22), "the line holds a NUL byte (byte 20)"},
      {"get now", "too many arguments (usage: get)"},
      {"apply", "missing argument (usage: apply FILE)"},
      {"type", "missing argument (usage: type VIEW [TEXT])"},
      {"choose video_fps_combo", "missing argument (usage: choose VIEW INDEX)"},
      {"choose video_fps_combo 1 2", "too many arguments (usage: choose VIEW INDEX)"},
      {"choose video_fps_combo 1.5", "INDEX \"1.5\" is not an integer"},
      {"slide video_quality", "missing argument (usage: slide VIEW VALUE)"},
      {"slide video_quality half", "VALUE \"half\" is not a number"},
      {"click", "missing argument (usage: click VIEW)"},
      {"click a b", "too many arguments (usage: click VIEW)"},
      {"set lock_aspect titl", "missing argument (usage: set VIEW KEY VALUE)"},
      {"command", "missing argument (usage: command CMD)"},
      {"show", "missing argument (usage: show VIEW)"},
      {"close now", "too many arguments (usage: close)"},
      {"create 12 13", "too many arguments (usage: create [N])"},
      {"create -1", "N \"-1\" is not a flags value (decimal or 0x hex)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedLine parsed = ParseActionLine(c.line);
    // An error and an action exclude each other. The messages are compared whole, including the
    // suggestions: "clik" is one letter from "click", "Get" is one letter from both "get" and
    // "set", and "jump" is near none, so it gets no suggestion.
    EXPECT_FALSE(parsed.action.has_value());
    EXPECT_EQ(parsed.error, c.error);
  }
}

TEST(ScriptActionTest, TheNamesAreTheTablesAndEachHasAUsageLine) {
  const std::vector<std::string> names = ActionNames();
  EXPECT_EQ(names,
            (std::vector<std::string>{"get", "apply", "type", "choose", "slide", "click", "set",
                                      "command", "show", "views", "close", "create"}));
  const std::string usages = ActionUsages("> ");
  // The "> " prefix ties each name to the start of a usage line, so a name that occurs inside
  // another action's usage does not count.
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_NE(usages.find("> " + name), std::string::npos);
    const ParsedLine parsed = ParseActionLine(name);
    // A bare name may still be refused for a missing argument, as "apply" is; it must only never
    // be unknown.
    EXPECT_EQ(parsed.error.find("unknown action"), std::string::npos);
    // Reached by the actions that need no argument: get, views, close and create. For these the
    // kind must map back to the name that was parsed.
    if (parsed.action) {
      EXPECT_STREQ(ActionName(parsed.action->kind), name.c_str());
    }
  }
}

}  // namespace
}  // namespace ferrule_host
