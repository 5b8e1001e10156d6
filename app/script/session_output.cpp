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

 private:
  ByteSink& out_;
};

class JsonOutput final : public SessionOutput {
 public:
  explicit JsonOutput(ByteSink& out) : out_(out) {}
  void Record(int line, const char* action, const zRecord& record) override {
    nlohmann::ordered_json item = Item(line, action);
    item["text"] = zRecordText::Write(record).CString();
    item["record"] = RecordTree(record);
    out_ << JsonLine(item);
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

 private:
  static nlohmann::ordered_json Item(int line, const char* action) {
    return {{"line", line}, {"action", action}};
  }
  ByteSink& out_;
};

}  // namespace

std::unique_ptr<SessionOutput> MakeSessionOutput(OutputFormat format, ByteSink& out) {
  if (format == OutputFormat::kJson) return std::make_unique<JsonOutput>(out);
  return std::make_unique<TextOutput>(out);
}

}  // namespace ferrule_host
