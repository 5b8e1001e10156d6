#include "run/run_command.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command/exit_status.h"
#include "loader/file_path.h"
#include "run/copying_sink.h"
#include "run/settings_file_guess.h"
#include "script/script_reader.h"
#include "script/script_runner.h"
#include "script/script_steps.h"
#include "script/session_output.h"
#include "script/status_meaning.h"
#include "session/session.h"
#include "startup/host_startup.h"

namespace ferrule_host {

namespace {

// The script to run: the file, standard input, or the one action get. Null and a message
// on `err` when the file is refused.
std::unique_ptr<ScriptReader> OpenScript(const HostOptions& options, ByteSource& in,
                                         ByteSource& implicit, ByteSink& err) {
  if (options.script.empty()) return std::make_unique<ScriptReader>(implicit);
  if (options.script == "-") return std::make_unique<ScriptReader>(in);
  if (LooksLikeSettingsFile(options.script)) {
    err << "ferrule-host: " << options.script
        << ": this looks like a settings file: give it with --settings\n";
    return nullptr;
  }
  std::string error;
  std::unique_ptr<ScriptReader> script = ScriptReader::OpenFile(options.script, &error);
  if (script == nullptr) err << "ferrule-host: " << options.script << ": " << error << '\n';
  return script;
}

std::string ScriptFolder(const HostOptions& options) {
  if (options.script.empty() || options.script == "-") return "";
  return ParentFolder(options.script);
}

// One line on `err` for a non-zero status: what it means, and where it came from.
ScriptRunner::StatusHook StatusNotes(const HostOptions& options, ByteSink& err) {
  return [&options, &err](int line, const char* action, long status) {
    err << "ferrule-host: ";
    if (line > 0 && !options.script.empty()) {
      err << options.script << ':' << std::to_string(line) << ": ";
    }
    err << action << ": status " << StatusLine(status) << '\n';
    err.Flush();
  };
}

// A script file in JSON output is read and parsed whole before anything runs, so that a job
// that follows the objects sees a bad line before any line has run; standard input runs
// line by line, as it is typed.
bool ChecksWholeScript(const HostOptions& options) {
  return options.format == OutputFormat::kJson && options.script != "-";
}

// The error on `out` (in the JSON form) and on `err`; the exit status it gives.
int ScriptFailed(const HostOptions& options, const ScriptError& failure, SessionOutput& output,
                 ByteSink& out, ByteSink& err) {
  output.Error(failure, kExitBadInput);
  out.Flush();
  err << "ferrule-host: " << options.script << ':' << std::to_string(failure.line) << ": "
      << failure.message << '\n';
  return kExitBadInput;
}

// A failure before the script starts, whose message `failed` copied from standard error:
// in the JSON form also an error object of line 0 on `out`, its text the message without the
// program's name and the last newline. Gives `exitStatus`.
int StartFailed(const char* kind, int exitStatus, const CopyingSink& failed, SessionOutput& output,
                ByteSink& out) {
  constexpr std::string_view kProgram = "ferrule-host: ";
  std::string_view message = failed.Copy();
  if (message.substr(0, kProgram.size()) == kProgram) message.remove_prefix(kProgram.size());
  if (!message.empty() && message.back() == '\n') message.remove_suffix(1);
  output.Error(ScriptError{0, std::string(message), kind}, exitStatus);
  out.Flush();
  return exitStatus;
}

}  // namespace

int RunCommand(const HostOptions& options, ByteSource& in, ByteSink& out, ByteSink& err) {
  std::unique_ptr<SessionOutput> output = MakeSessionOutput(options.format, out);
  // Read into the record the session keeps, so that the host holds one copy of the tree.
  auto settings = std::make_unique<zRecord>();
  CopyingSink settingsErrors(err);
  if (!ReadHostSettings(options, settings.get(), settingsErrors)) {
    return StartFailed("settings", kExitBadInput, settingsErrors, *output, out);
  }
  TextSource implicit("get\n");
  CopyingSink scriptErrors(err);
  std::unique_ptr<ScriptReader> script = OpenScript(options, in, implicit, scriptErrors);
  if (script == nullptr) {
    return StartFailed("script file", kExitBadInput, scriptErrors, *output, out);
  }
  std::vector<ScriptStep> steps;
  if (ChecksWholeScript(options)) {
    const std::optional<ScriptError> failure = ReadAllSteps(*script, &steps);
    if (failure) return ScriptFailed(options, *failure, *output, out, err);
    script.reset();
  }

  CopyingSink pluginErrors(err);
  std::unique_ptr<Session> session = OpenHostSession(options, pluginErrors);
  if (session == nullptr) {
    return StartFailed("plug-in", kExitPluginFailed, pluginErrors, *output, out);
  }
  session->AdoptHostSettings(std::move(settings));

  ScriptRunner runner(*session, out, ScriptFolder(options), options.flags, options.format);
  runner.SetStatusHook(StatusNotes(options, err));
  runner.CreatePanel(options.flags);
  const std::optional<ScriptError> failure = script ? runner.Run(*script) : runner.Run(steps);
  out.Flush();
  if (failure) return ScriptFailed(options, *failure, *output, out, err);
  return options.strict && runner.HadNonZeroStatus() ? kExitStrictStatus : kExitDone;
}

}  // namespace ferrule_host
