/*
 * Executes a script line by line against a Session. RunLine parses a line and RunAction carries it
 * out; an empty string means success, and any other string is a script error that ends Run.
 * Plug-in statuses from creating the panel, reading settings or applying them are not script
 * errors: they are printed to the output and the script goes on.
 */
#include "app/session/script_runner.h"

#include <filesystem>
#include <utility>

#include "app/session/record_file.h"
#include "app/session/view_description.h"
#include "sill/record_text.h"

namespace ferrule_host {

ScriptRunner::ScriptRunner(Session& session, std::ostream& out, std::string baseDir,
                           uint32_t defaultFlags)
    : session_(session), out_(out), base_dir_(std::move(baseDir)), default_flags_(defaultFlags) {}

void ScriptRunner::CreatePanel(uint32_t flags) {
  PrintStatus(session_.CreatePanel(flags));
}

std::string ScriptRunner::RunLine(const std::string& line) {
  const ParsedLine parsed = ParseActionLine(line);
  // A line with neither an error nor an action does nothing and counts as success.
  if (!parsed.error.empty() || !parsed.action) return parsed.error;
  return RunAction(*parsed.action);
}

std::optional<ScriptError> ScriptRunner::Run(std::istream& in) {
  std::string line;
  // Numbers count from 1 and include lines without an action, so they match the script file.
  for (int number = 1; std::getline(in, line); ++number) {
    std::string error = RunLine(line);
    // Flushed after each line, before the error test, so a reader on a pipe sees each answer at
    // once, even from the line that failed.
    out_.flush();
    if (!error.empty()) return ScriptError{number, std::move(error)};
  }
  return std::nullopt;
}

std::string ScriptRunner::RunAction(const Action& action) {
  switch (action.kind) {
    case ActionKind::kGet: {
      zRecord settings;
      const long status = session_.GetSettings(settings);
      if (status != 0) {
        PrintStatus(status);
      } else {
        out_ << zRecordText::Write(settings).CString();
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
      out_ << (session_.SendCommand(action.view) ? "true" : "false") << '\n';
      return "";
    case ActionKind::kShow:
      out_ << DescribeView(session_.ActiveGlass(), action.view);
      return "";
    case ActionKind::kClose:
      session_.ClosePanel();
      return "";
    case ActionKind::kCreate:
      // Flags on the action replace the session's defaults entirely; they are not combined.
      CreatePanel(action.flags.value_or(default_flags_));
      return "";
  }
  return "";
}

std::string ScriptRunner::Apply(const std::string& file) {
  // Joining with an absolute file name drops the base folder, so absolute paths work as written.
  const std::filesystem::path path =
      std::filesystem::u8path(base_dir_) / std::filesystem::u8path(file);
  zRecord settings;
  std::string error;
  // The error names the file as the script wrote it, not the joined path.
  if (!ReadRecordFile(path.u8string(), file, settings, &error)) return error;
  PrintStatus(session_.ApplySettings(settings));
  return "";
}

void ScriptRunner::PrintStatus(long status) {
  // Zero prints nothing, so a successful step leaves no status line.
  if (status != 0) out_ << "status " << status << '\n';
}

}  // namespace ferrule_host
