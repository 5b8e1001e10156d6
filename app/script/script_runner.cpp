/*
 * Carries out parsed actions on a session and reports their outcome through the chosen output
 * form. Both script loops feed one step function that records the line number, runs the action,
 * flushes, and sorts an error into a kind. Two sorts of failure stay apart: a returned error text
 * stops the script, while a non-zero status from the session is reported and the script goes on.
 * The current line number is shared state that the reporting calls read, so it has to be set
 * before an action runs.
 */
#include "script/script_runner.h"

#include <utility>

#include "loader/file_path.h"
#include "script/view_description.h"
#include "session/record_file.h"
#include "session/user_edits.h"

namespace ferrule_host {

ScriptRunner::ScriptRunner(Session& session, ByteSink& out, std::string baseDir,
                           uint32_t defaultFlags, OutputFormat format)
    : session_(session),
      out_(out),
      output_(MakeSessionOutput(format, out)),
      base_dir_(std::move(baseDir)),
      default_flags_(defaultFlags) {}

bool ScriptRunner::CreatePanel(uint32_t flags) {
  return ReportStatus(ActionName(ActionKind::kCreate), session_.CreatePanel(flags));
}

std::string ScriptRunner::RunLine(const std::string& line) {
  const ParsedLine parsed = ParseActionLine(line);
  // A blank or comment line has neither error nor action and gives "" as well.
  if (!parsed.error.empty() || !parsed.action) return parsed.error;
  return RunAction(*parsed.action);
}

std::optional<ScriptError> ScriptRunner::Run(ScriptReader& script) {
  StepReader reader(script);
  ScriptStep step;
  ScriptError error;
  while (reader.Next(&step, &error)) {
    std::optional<ScriptError> failure = RunStep(step);
    if (failure) return failure;
  }
  // Back to 0, so that a later CreatePanel call is not reported under the last script line.
  line_ = 0;
  // Next also returns false for a bad line; only the kind tells that from the end.
  if (error.kind.empty()) return std::nullopt;
  return error;
}

std::optional<ScriptError> ScriptRunner::Run(const std::vector<ScriptStep>& steps) {
  for (const ScriptStep& step : steps) {
    std::optional<ScriptError> failure = RunStep(step);
    if (failure) return failure;
  }
  line_ = 0;
  return std::nullopt;
}

std::optional<ScriptError> ScriptRunner::RunStep(const ScriptStep& step) {
  line_ = step.line;
  std::string error = RunAction(step.action);
  // Comes before the error check, so that the sink is flushed even when this step stops the
  // script.
  out_.Flush();
  if (error.empty()) return std::nullopt;
  // Apply is sorted first because its errors come from reading the file and it names no view.
  const char* kind = step.action.kind == ActionKind::kApply        ? "bad file"
                     : IsMissingViewError(error, step.action.view) ? "no view"
                                                                   : "refused";
  return ScriptError{line_, std::move(error), kind};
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
      return Apply(action);
    case ActionKind::kType:
      return Edited(action, session_.Type(action.view, action.text));
    case ActionKind::kChoose:
      return Edited(action, session_.Choose(action.view, action.index));
    case ActionKind::kSlide:
      return Edited(action, session_.Slide(action.view, action.value));
    case ActionKind::kClick:
      return Edited(action, session_.Click(action.view));
    case ActionKind::kSet:
      return Edited(action, session_.SetProperty(action.view, action.key, action.text));
    case ActionKind::kCommand:
      output_->Answer(line_, name, session_.SendCommand(action.view));
      return "";
    case ActionKind::kShow:
      output_->Shown(line_, action.view, DescribeViewRecord(session_.ActiveGlass(), action.view));
      return "";
    case ActionKind::kViews:
      ListActiveViews(action);
      return "";
    case ActionKind::kClose:
      session_.ClosePanel();
      output_->Done(line_, action, "");
      return "";
    case ActionKind::kCreate:
      Create(action);
      return "";
  }
  return "";
}

std::string ScriptRunner::Edited(const Action& action, const EditResult& edit) {
  if (!edit.ok()) return edit.error;
  output_->Done(line_, action, edit.command);
  return "";
}

std::string ScriptRunner::Apply(const Action& action) {
  // Read into the record the session then keeps, so that the host holds one copy of it.
  auto settings = std::make_unique<zRecord>();
  std::string error;
  if (!ReadRecordFile(JoinPath(base_dir_, action.text), action.text, *settings, &error)) {
    return error;
  }
  // True means a failure was already reported, so Done is called only for status 0 and the line
  // gets one result.
  if (!ReportStatus(ActionName(action.kind), session_.ApplySettings(std::move(settings)))) {
    output_->Done(line_, action, "");
  }
  return "";
}

void ScriptRunner::Create(const Action& action) {
  // An N of 0 still overrides the default, since only a missing N falls back to it.
  if (!CreatePanel(action.flags.value_or(default_flags_))) output_->Done(line_, action, "");
}

void ScriptRunner::ListActiveViews(const Action& action) {
  const std::vector<ViewEntry> entries = ListViews(session_.ActiveGlass());
  for (const ViewEntry& entry : entries) output_->View(line_, ActionName(action.kind), entry);
  // Without this, a glass with no named views would leave the line with no JSON object.
  if (entries.empty()) output_->Done(line_, action, "");
}

bool ScriptRunner::ReportStatus(const char* action, long status) {
  if (status == 0) return false;
  // Stays set for the runner's life, so one failure is remembered through later successes.
  had_status_ = true;
  output_->Status(line_, action, status);
  if (status_hook_) status_hook_(line_, action, status);
  return true;
}

}  // namespace ferrule_host
