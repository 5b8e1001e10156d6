/*
 * Writes the results of script actions in one of two forms behind a common interface. The text
 * form prints bare results and drops line numbers, action names and completion notices. The JSON
 * form builds one object per call, starting from the line and, except for errors, the action, then
 * adding the fields of that result and passing it through JsonLine. Both keep a reference to the
 * caller's sink, which must outlive them.
 */
#include "script/session_output.h"

#include "script/record_json.h"
#include "script/status_meaning.h"
#include "sill/record_text.h"
#include "text/json_line.h"

namespace ferrule_host {

namespace {

class TextOutput final : public SessionOutput {
 public:
  explicit TextOutput(ByteSink& out) : out_(out) {}
  void Record(int, const char*, const zRecord& record) override {
    out_ << zRecordText::Write(record).CString();
  }
  void Status(int, const char*, long status) override {
    out_ << "status " << std::to_string(status) << '\n';
  }
  void Answer(int, const char*, bool handled) override {
    out_ << (handled ? "true" : "false") << '\n';
  }
  void View(int, const char*, const ViewEntry& entry) override { out_ << ViewEntryLine(entry); }
  void Shown(int line, const std::string&, const zRecord& record) override {
    // Null is fine because Record here ignores the action name.
    Record(line, nullptr, record);
  }
  void Done(int, const Action&, const std::string&) override {}
  // Prints nothing, so a caller using the text form has to show the error itself.
  void Error(const ScriptError&, int) override {}

 private:
  ByteSink& out_;
};

class JsonOutput final : public SessionOutput {
 public:
  explicit JsonOutput(ByteSink& out) : out_(out) {}
  void Record(int line, const char* action, const zRecord& record) override {
    WriteRecord(Item(line, action), record);
  }
  void Shown(int line, const std::string& view, const zRecord& record) override {
    nlohmann::ordered_json item = Item(line, ActionName(ActionKind::kShow));
    // Set before WriteRecord so that view precedes text and record in the ordered object.
    item["view"] = view;
    WriteRecord(std::move(item), record);
  }
  void Status(int line, const char* action, long status) override {
    nlohmann::ordered_json item = Item(line, action);
    item["status"] = status;
    item["meaning"] = StatusMeaning(status);
    out_ << JsonLine(item);
  }
  void Answer(int line, const char* action, bool handled) override {
    nlohmann::ordered_json item = Item(line, action);
    item["handled"] = handled;
    out_ << JsonLine(item);
  }
  void View(int line, const char* action, const ViewEntry& entry) override {
    nlohmann::ordered_json item = Item(line, action);
    item["view"] = {{"name", entry.name}, {"kind", entry.kind}};
    out_ << JsonLine(item);
  }
  void Done(int line, const Action& action, const std::string& command) override {
    nlohmann::ordered_json item = Item(line, ActionName(action.kind));
    AddArguments(action, &item);
    // The key is left out when no command came with the action, as with close or apply.
    if (!command.empty()) item["command"] = command;
    out_ << JsonLine(item);
  }
  void Error(const ScriptError& error, int exitStatus) override {
    out_ << JsonLine({{"line", error.line},
                      {"error", error.kind},
                      {"text", error.message},
                      {"exit", exitStatus}});
  }

 private:
  static nlohmann::ordered_json Item(int line, const char* action) {
    // Each inner pair has a string first, which makes the library build an object and not an array
    // of arrays.
    return {{"line", line}, {"action", action}};
  }
  void WriteRecord(nlohmann::ordered_json item, const zRecord& record) {
    // The item comes in by value, with the caller's keys already in front of these two.
    item["text"] = zRecordText::Write(record).CString();
    item["record"] = RecordTree(record);
    out_ << JsonLine(item);
  }
  // What the script line gave the action: its view, and the value it set.
  static void AddArguments(const Action& action, nlohmann::ordered_json* item) {
    switch (action.kind) {
      case ActionKind::kType:
        (*item)["view"] = action.view;
        (*item)["value"] = action.text;
        break;
      case ActionKind::kChoose:
        (*item)["view"] = action.view;
        (*item)["value"] = action.index;
        break;
      // Stored as a plain float, the value would widen to double and could show extra digits.
      case ActionKind::kSlide:
        (*item)["view"] = action.view;
        (*item)["value"] = FloatValue(action.value);
        break;
      case ActionKind::kClick:
        (*item)["view"] = action.view;
        break;
      case ActionKind::kSet:
        (*item)["view"] = action.view;
        (*item)["key"] = action.key;
        (*item)["value"] = action.text;
        break;
      case ActionKind::kApply:
        (*item)["file"] = action.text;
        break;
      case ActionKind::kCreate:
        // Flags appear only when the script gave N, so a default chosen by the runner is not
        // shown.
        if (action.flags) (*item)["flags"] = *action.flags;
        break;
      // Actions such as close or views have no arguments to add.
      default:
        break;
    }
  }
  ByteSink& out_;
};

}  // namespace

std::unique_ptr<SessionOutput> MakeSessionOutput(OutputFormat format, ByteSink& out) {
  if (format == OutputFormat::kJson) return std::make_unique<JsonOutput>(out);
  return std::make_unique<TextOutput>(out);
}

}  // namespace ferrule_host
