// The actions of a session script, one a line: words separated by blanks (spaces, tabs);
// a line whose first word starts with '#' is a comment; blank lines are skipped; blanks at
// the end of a line (and a carriage return) are ignored.
//
//   get                  apply FILE            type VIEW [TEXT]     choose VIEW INDEX
//   slide VIEW VALUE     click VIEW            set VIEW KEY VALUE   command CMD
//   show VIEW            views                 close                create [N]
//
// FILE, TEXT and VALUE of set are the rest of the line (TEXT may be empty). One table of
// actions feeds the parser, the help text and the action names; docs/script-language.md
// describes each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ferrule_host {

enum class ActionKind {
  kGet,
  kApply,
  kType,
  kChoose,
  kSlide,
  kClick,
  kSet,
  kCommand,
  kShow,
  kViews,
  kClose,
  kCreate
};

struct Action {
  ActionKind kind = ActionKind::kGet;
  std::string view;               // VIEW, or CMD of command
  std::string key;                // KEY of set
  std::string text;               // FILE, TEXT, or VALUE of set
  int32_t index = 0;              // INDEX of choose
  float value = 0;                // VALUE of slide
  std::optional<uint32_t> flags;  // N of create
};

// The result of parsing one line: an action, nothing (a blank or comment line), or what is
// wrong with it (a line holding a NUL byte is refused whole) and the kind of that: "bad line",
// "unknown action", "missing argument", "too many arguments" or "bad value".
constexpr char kBadLine[] = "bad line";
struct ParsedLine {
  std::optional<Action> action;
  std::string error;
  const char* kind = "";
};

ParsedLine ParseActionLine(const std::string& line);

// The usage of every action, one a line, each line indented by `indent`.
std::string ActionUsages(const std::string& indent);
// The names of the actions, in the table's order.
std::vector<std::string> ActionNames();
// The name of `kind` as a script writes it ("get").
const char* ActionName(ActionKind kind);

}  // namespace ferrule_host
