/*
 * Turns one script line into a checked action, or into an error with its kind. The parser splits
 * off the action name, finds its row in a static table, lets that row decide how many words and
 * how much trailing text to take, and then converts the words into typed fields. The same table
 * yields the usage lines, the name list and the candidates for a mistyped name, so a row added
 * there reaches them too. Conversion relies on the word counts checked before it, so the two steps
 * must run in that order.
 */
#include "script/script_action.h"

#include "text/did_you_mean.h"
#include "text/text_number.h"

namespace ferrule_host {

namespace {

enum class Rest { kNone, kOptional, kRequired };

struct ActionForm {
  const char* name;
  ActionKind kind;
  size_t words;          // words that must follow the action
  size_t optionalWords;  // words that may follow them
  Rest rest;             // the rest of the line after the words
  const char* usage;
};

// FindForm and ActionName take the first match, so names and kinds must each stay unique. A row's
// word count must also cover what FillAction indexes for its kind.
constexpr ActionForm kActions[] = {
    {"get", ActionKind::kGet, 0, 0, Rest::kNone, "get"},
    {"apply", ActionKind::kApply, 0, 0, Rest::kRequired, "apply FILE"},
    {"type", ActionKind::kType, 1, 0, Rest::kOptional, "type VIEW [TEXT]"},
    {"choose", ActionKind::kChoose, 2, 0, Rest::kNone, "choose VIEW INDEX"},
    {"slide", ActionKind::kSlide, 2, 0, Rest::kNone, "slide VIEW VALUE"},
    {"click", ActionKind::kClick, 1, 0, Rest::kNone, "click VIEW"},
    {"set", ActionKind::kSet, 2, 0, Rest::kRequired, "set VIEW KEY VALUE"},
    {"command", ActionKind::kCommand, 1, 0, Rest::kNone, "command CMD"},
    {"show", ActionKind::kShow, 1, 0, Rest::kNone, "show VIEW"},
    {"views", ActionKind::kViews, 0, 0, Rest::kNone, "views"},
    {"close", ActionKind::kClose, 0, 0, Rest::kNone, "close"},
    {"create", ActionKind::kCreate, 0, 1, Rest::kNone, "create [N]"},
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Splits a line into words, and keeps what follows the first words as the rest.
class LineReader {
 public:
  explicit LineReader(const std::string& line) : line_(line) {
    // Trimming the end first lets AtEnd mean that no word is left, and it also strips trailing
    // blanks from free text.
    size_t end = line_.size();
    while (end > 0 && (IsBlank(line_[end - 1]) || line_[end - 1] == '\r')) --end;
    line_.resize(end);
    SkipBlanks();
  }
  bool AtEnd() const { return pos_ >= line_.size(); }
  std::string Word() {
    const size_t start = pos_;
    while (!AtEnd() && !IsBlank(line_[pos_])) ++pos_;
    // Gives "" when nothing is left. Skipping the blanks after the word puts the position on the
    // next word or on the end.
    std::string word = line_.substr(start, pos_ - start);
    SkipBlanks();
    return word;
  }
  std::string Rest() {
    std::string rest = line_.substr(pos_);
    // Moving to the end makes ReadArguments see no surplus after free text.
    pos_ = line_.size();
    return rest;
  }

 private:
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(line_[pos_])) ++pos_;
  }
  std::string line_;
  size_t pos_ = 0;
};

const ActionForm* FindForm(const std::string& name) {
  for (const ActionForm& form : kActions) {
    if (name == form.name) return &form;
  }
  return nullptr;
}

// unknown action "NAME", the nearest actions, and every action.
std::string UnknownActionError(const std::string& name) {
  const std::vector<std::string> names = ActionNames();
  std::string error = "unknown action \"" + name + "\"" + DidYouMean(name, names) + "; actions:";
  for (const std::string& action : names) error += " " + action;
  return error;
}

std::string UsageError(const char* what, const ActionForm& form) {
  return std::string(what) + " (usage: " + form.usage + ")";
}

// Reads the words and the rest that `form` takes; "" or what is wrong, and its kind.
std::string ReadArguments(LineReader& reader, const ActionForm& form,
                          std::vector<std::string>* words, std::string* rest, const char** kind) {
  // Stops early on a short line, so the count check below sees it: "choose list" gives one word of
  // two and is a missing argument, while "get now" takes none and leaves "now" over, which is too
  // many.
  for (size_t i = 0; i < form.words + form.optionalWords && !reader.AtEnd(); ++i) {
    words->push_back(reader.Word());
  }
  if (form.rest != Rest::kNone) *rest = reader.Rest();
  if (words->size() < form.words || (form.rest == Rest::kRequired && rest->empty())) {
    *kind = "missing argument";
  } else if (!reader.AtEnd()) {
    *kind = "too many arguments";
  } else {
    return "";
  }
  return UsageError(*kind, form);
}

std::string NotA(const char* what, const std::string& text, const char* kind) {
  return std::string(what) + " \"" + text + "\" is not " + kind;
}

// Fills the action's fields from the words; "" or what is wrong.
std::string FillAction(const std::vector<std::string>& words, std::string rest, Action* action) {
  action->text = std::move(rest);
  if (action->kind == ActionKind::kCreate) {
    uint32_t flags = 0;
    // Flags stay unset here, which leaves the choice of a default to whoever runs the action.
    if (words.empty()) return "";
    if (!ParseUInt32(words[0], &flags)) {
      return NotA("N", words[0], "a flags value (decimal or 0x hex)");
    }
    action->flags = flags;
    return "";
  }
  if (!words.empty()) action->view = words[0];
  switch (action->kind) {
    case ActionKind::kChoose:
      // words[1] exists because ReadArguments refused fewer than the two words of this form.
      if (!ParseInt32(words[1], &action->index)) return NotA("INDEX", words[1], "an integer");
      break;
    case ActionKind::kSlide:
      if (!ParseFloat(words[1], &action->value)) return NotA("VALUE", words[1], "a number");
      break;
    case ActionKind::kSet:
      action->key = words[1];
      break;
    default:
      break;
  }
  return "";
}

}  // namespace

ParsedLine ParseActionLine(const std::string& line) {
  ParsedLine parsed;
  const size_t nul = line.find('\0');
  if (nul != std::string::npos) {
    parsed.error = "the line holds a NUL byte (byte " + std::to_string(nul + 1) + ")";
    parsed.kind = kBadLine;
    return parsed;
  }
  LineReader reader(line);
  if (reader.AtEnd()) return parsed;
  const std::string name = reader.Word();
  // The name has at least one character, since the reader had skipped blanks and was not at the
  // end.
  if (name[0] == '#') return parsed;
  const ActionForm* form = FindForm(name);
  if (form == nullptr) {
    parsed.error = UnknownActionError(name);
    parsed.kind = "unknown action";
    return parsed;
  }
  std::vector<std::string> words;
  std::string rest;
  parsed.error = ReadArguments(reader, *form, &words, &rest, &parsed.kind);
  if (!parsed.error.empty()) return parsed;
  Action action;
  action.kind = form->kind;
  parsed.error = FillAction(words, std::move(rest), &action);
  // The action is handed over only once its fields are converted, so a result never holds both an
  // action and an error.
  if (parsed.error.empty()) {
    parsed.action = std::move(action);
  } else {
    parsed.kind = "bad value";
  }
  return parsed;
}

std::string ActionUsages(const std::string& indent) {
  std::string usages;
  for (const ActionForm& form : kActions) usages += indent + form.usage + "\n";
  return usages;
}

std::vector<std::string> ActionNames() {
  std::vector<std::string> names;
  for (const ActionForm& form : kActions) names.emplace_back(form.name);
  return names;
}

const char* ActionName(ActionKind kind) {
  for (const ActionForm& form : kActions) {
    if (form.kind == kind) return form.name;
  }
  return "";
}

}  // namespace ferrule_host
