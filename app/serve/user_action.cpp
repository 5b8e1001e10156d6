/*
 * Turns an action sent by the page into an Action and its script line, and accepts it only when
 * that line reads back as the same Action. ActionFromJson takes the fields its kind needs through
 * a FieldReader, ScriptLine writes the line, and LineRefusal parses it again and compares. The
 * caller's action and line are set only after every check has passed.
 */
#include "serve/user_action.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>

#include "script/script_reader.h"
#include "session/user_edits.h"

namespace ferrule_host {

namespace {

using json = nlohmann::json;

// Reads the fields of one action's body; the first problem is kept in `error`.
class FieldReader {
 public:
  // `error` must be empty at the start, as its being empty is what marks success. The body and
  // `error` are referred to, not copied, and must outlive the reader.
  FieldReader(const json& body, const std::string& action, std::string* error)
      : body_(body), action_(action), error_(error) {}

  // A missing or mistyped field gives a fallback instead of stopping, so the caller can read all
  // its fields and test `error` once.
  std::string String(const char* field) {
    const json* value = Find(field);
    if (value != nullptr && value->is_string()) return value->get<std::string>();
    return Fail(field, "a string", std::string());
  }

  int32_t Int32(const char* field) {
    const json* value = Find(field);
    // A JSON 3.0 is refused, being stored as a float; 2147483648 is an integer but fails the range
    // check.
    if (value != nullptr && value->is_number_integer()) {
      const auto number = value->get<int64_t>();
      if (number >= std::numeric_limits<int32_t>::min() &&
          number <= std::numeric_limits<int32_t>::max()) {
        return static_cast<int32_t>(number);
      }
    }
    return Fail(field, "an integer in the int32 range", 0);
  }

  float Float(const char* field) {
    const json* value = Find(field);
    if (value != nullptr && value->is_number()) {
      const double number = value->get<double>();
      // The test is on the float: 1e39 is a finite double but lies beyond the float range.
      if (std::isfinite(static_cast<float>(number))) return static_cast<float>(number);
    }
    return Fail(field, "a number in the float range", 0.0f);
  }

 private:
  // The field, or null when the body lacks it.
  const json* Find(const char* field) const {
    const auto it = body_.find(field);
    return it != body_.end() ? &*it : nullptr;
  }

  template <class T>
  T Fail(const char* field, const char* what, T fallback) {
    // Only the first problem is kept: a "set" with no other field reports "view", not "key" or
    // "value".
    if (error_->empty()) *error_ = action_ + " needs \"" + field + "\", " + what;
    return fallback;
  }

  const json& body_;
  const std::string action_;
  std::string* error_;
};

// The shortest decimal that reads back as `value`.
std::string FloatText(float value) {
  // to_chars writes no terminating NUL, so the end pointer sets the length. The float nearest 0.1
  // becomes "0.1".
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// `value` is compared exactly, which works for slides because FloatText's decimal reads back as
// the same float.
bool SameAction(const Action& a, const Action& b) {
  return a.kind == b.kind && a.view == b.view && a.key == b.key && a.text == b.text &&
         a.index == b.index && a.value == b.value && a.flags == b.flags;
}

// "" when `line` reads back as `action`, else why the action has no script line.
std::string LineRefusal(const std::string& kind, const Action& action, const std::string& line) {
  // The script reader refuses a longer line, so a recorded session with it would not replay.
  if (line.size() > ScriptReader::kMaxLineBytes) {
    return kind + " cannot be written as a script line: it would be longer than " +
           std::to_string(ScriptReader::kMaxLineBytes) + " bytes, which a script does not read";
  }
  // A script reads a file a line at a time: a line break or NUL inside is never one line.
  const bool oneLine = line.find_first_of(std::string("\n\r\0", 3)) == std::string::npos;
  // Parsing the line is itself the test, so the reader's rules on blanks need no second copy here.
  // "click" on a view named "my button" is refused, as its line does not give that name back.
  const ParsedLine parsed = ParseActionLine(line);
  if (oneLine && parsed.action && SameAction(*parsed.action, action)) return "";
  return kind +
         " cannot be written as a script line: a name or command must be one word, and a text "
         "or value must not start or end with a blank or hold a line break or NUL";
}

}  // namespace

std::string ScriptLine(const Action& action) {
  switch (action.kind) {
    case ActionKind::kType:
      // Empty text adds no blank, so the line ends right after the view's name.
      return "type " + action.view + (action.text.empty() ? "" : " " + action.text);
    case ActionKind::kChoose:
      return "choose " + action.view + " " + std::to_string(action.index);
    case ActionKind::kSlide:
      return "slide " + action.view + " " + FloatText(action.value);
    case ActionKind::kClick:
      return "click " + action.view;
    case ActionKind::kSet:
      return "set " + action.view + " " + action.key + " " + action.text;
    case ActionKind::kCommand:
      return "command " + action.view;
    default:
      return "";
  }
}

std::string CreateLine(uint32_t flags) {
  // Room for "0x", eight hex digits and the NUL, 11 bytes at most.
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(flags));
  return std::string("create ") + text;
}

bool ActionFromJson(const json& body, Action* action, std::string* line, std::string* error) {
  error->clear();
  // find also gives end() for a body that is not an object, so an array is refused here too.
  const auto name = body.find("action");
  if (name == body.end() || !name->is_string()) {
    *error = "the body needs \"action\": type, choose, slide, click, set or command";
    return false;
  }
  const std::string kind = name->get<std::string>();
  FieldReader fields(body, kind, error);
  Action parsed;
  if (kind == "type") {
    parsed.kind = ActionKind::kType;
    parsed.view = fields.String("view");
    parsed.text = fields.String("text");
  } else if (kind == "choose") {
    parsed.kind = ActionKind::kChoose;
    parsed.view = fields.String("view");
    parsed.index = fields.Int32("index");
  } else if (kind == "slide") {
    parsed.kind = ActionKind::kSlide;
    parsed.view = fields.String("view");
    parsed.value = fields.Float("value");
  } else if (kind == "click") {
    parsed.kind = ActionKind::kClick;
    parsed.view = fields.String("view");
  } else if (kind == "set") {
    parsed.kind = ActionKind::kSet;
    parsed.view = fields.String("view");
    parsed.key = fields.String("key");
    // The literal stays as text, so the page must send "5" in quotes; a JSON number 5 is refused.
    // Action's `value` is left for slides.
    parsed.text = fields.String("value");
  } else if (kind == "command") {
    parsed.kind = ActionKind::kCommand;
    // A command's name travels in `view`, where ScriptLine looks for it.
    parsed.view = fields.String("command");
  } else {
    *error = "unknown action \"" + kind + "\" (type, choose, slide, click, set or command)";
  }
  // Must come before the empty name test: a missing view also reads as "", and its message would
  // be replaced.
  if (!error->empty()) return false;
  // No view has the empty name (the lookup would not find it either); a script cannot name it.
  if (parsed.kind != ActionKind::kCommand && parsed.view.empty()) {
    *error = MissingViewError(parsed.view, {});
    return false;
  }
  std::string written = ScriptLine(parsed);
  *error = LineRefusal(kind, parsed, written);
  if (!error->empty()) return false;
  *action = std::move(parsed);
  *line = std::move(written);
  return true;
}

}  // namespace ferrule_host
