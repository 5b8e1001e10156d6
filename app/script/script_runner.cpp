#include "script/script_runner.h"

#include <utility>

#include "loader/file_path.h"
#include "script/view_description.h"
#include "session/record_file.h"

namespace ferrule_host {

ScriptRunner::ScriptRunner(Session& session, ByteSink& out, std::string baseDir,
                           uint32_t defaultFlags, OutputFormat format)
    : session_(session),
      out_(out),
      output_(MakeSessionOutput(format, out)),
      base_dir_(std::move(baseDir)),
      default_flags_(defaultFlags) {}

void ScriptRunner::CreatePanel(uint32_t flags) {
  ReportStatus(ActionName(ActionKind::kCreate), session_.CreatePanel(flags));
}

std::string ScriptRunner::RunLine(const std::string& line) {
  const ParsedLine parsed = ParseActionLine(line);
  if (!parsed.error.empty() || !parsed.action) return parsed.error;
  return RunAction(*parsed.action);
}

std::optional<ScriptError> ScriptRunner::Run(ScriptReader& script) {
  std::string line;
  std::string error;
  for (line_ = 1;; ++line_) {
    const ScriptReader::Result read = script.Next(&line, &error);
    if (read == ScriptReader::Result::kEnd) break;
    if (read == ScriptReader::Result::kLine) error = RunLine(line);
    out_.Flush();
    if (!error.empty()) return ScriptError{line_, std::move(error)};
  }
  line_ = 0;
  return std::nullopt;
}

std::string ScriptRunner::RunAction(const Action& action) {
  const char* name = ActionName(action.kind);
  switch (action.kind) {
    case ActionKind::kGet: {
      zRecord settings;
      const long status = session_.GetSettings(settings);
      if (status != 0) {
        ReportStatus(name, status);
      } else {
        output_->Record(line_, name, settings);
      }
      return "";
    }
    case ActionKind::kApply:
      return Apply(action.text);
    case ActionKind::kType:
      return session_.Type(action.view, action.text).error;
    case ActionKind::kChoose:
      return session_.Choose(action.view, action.index).error;
    case ActionKind::kSlide:
      return session_.Slide(action.view, action.value).error;
    case ActionKind::kClick:
      return session_.Click(action.view).error;
    case ActionKind::kSet:
      return session_.SetProperty(action.view, action.key, action.text).error;
    case ActionKind::kCommand:
      output_->Answer(line_, name, session_.SendCommand(action.view));
      return "";
    case ActionKind::kShow:
      output_->Record(line_, name, DescribeViewRecord(session_.ActiveGlass(), action.view));
      return "";
    case ActionKind::kViews:
      for (const ViewEntry& entry : ListViews(session_.ActiveGlass())) {
        output_->View(line_, name, entry);
      }
      return "";
    case ActionKind::kClose:
      session_.ClosePanel();
      return "";
    case ActionKind::kCreate:
      CreatePanel(action.flags.value_or(default_flags_));
      return "";
  }
  return "";
}

std::string ScriptRunner::Apply(const std::string& file) {
  zRecord settings;
  std::string error;
  if (!ReadRecordFile(JoinPath(base_dir_, file), file, settings, &error)) return error;
  ReportStatus(ActionName(ActionKind::kApply), session_.ApplySettings(settings));
  return "";
}

void ScriptRunner::ReportStatus(const char* action, long status) {
  if (status == 0) return;
  had_status_ = true;
  output_->Status(line_, action, status);
  if (status_hook_) status_hook_(line_, action, status);
}

}  // namespace ferrule_host
