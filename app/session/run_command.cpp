#include "app/session/run_command.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

#include "app/session/exit_status.h"
#include "app/session/host_startup.h"
#include "app/session/script_action.h"
#include "app/session/script_reader.h"
#include "app/session/script_runner.h"
#include "app/session/session.h"
#include "app/session/status_meaning.h"

#ifndef FERRULE_VERSION
#error "FERRULE_VERSION must be defined by the build"
#endif

namespace ferrule_host {

namespace {

// The script to run: the file, standard input, or the one action get. Null and a message
// on `err` when the file is refused.
std::unique_ptr<ScriptReader> OpenScript(const HostOptions& options, std::istream& in,
                                         std::istringstream& implicit, std::ostream& err) {
  if (options.script.empty()) return std::make_unique<ScriptReader>(implicit);
  if (options.script == "-") return std::make_unique<ScriptReader>(in);
  std::string error;
  std::unique_ptr<ScriptReader> script = ScriptReader::OpenFile(options.script, &error);
  if (script == nullptr) err << "ferrule-host: " << options.script << ": " << error << '\n';
  return script;
}

std::string ScriptFolder(const HostOptions& options) {
  if (options.script.empty() || options.script == "-") return "";
  return std::filesystem::u8path(options.script).parent_path().u8string();
}

// One line on `err` for a non-zero status: what it means, and where it came from.
ScriptRunner::StatusHook StatusNotes(const HostOptions& options, std::ostream& err) {
  return [&options, &err](int line, const char* action, long status) {
    err << "ferrule-host: ";
    if (line > 0) err << options.script << ':' << line << ": ";
    err << action << ": status " << StatusLine(status) << '\n';
    err.flush();
  };
}

// The session of `options` run; the exit status as for RunCommand.
int RunSession(const HostOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  OutputFormat format = OutputFormat::kText;
  if (!ParseOutputFormat(options.format, &format)) {
    err << "ferrule-host: --format \"" << options.format << "\" is not text or json\n";
    return kExitBadInput;
  }
  zRecord settings;
  if (!ReadHostSettings(options, &settings, err)) return kExitBadInput;
  std::istringstream implicit("get\n");
  std::unique_ptr<ScriptReader> script = OpenScript(options, in, implicit, err);
  if (script == nullptr) return kExitBadInput;

  std::unique_ptr<Session> session = OpenHostSession(options, err);
  if (session == nullptr) return kExitPluginFailed;
  session->SetHostSettings(settings);

  ScriptRunner runner(*session, out, ScriptFolder(options), options.flags, format);
  runner.SetStatusHook(StatusNotes(options, err));
  runner.CreatePanel(options.flags);
  const std::optional<ScriptError> failure = runner.Run(*script);
  out.flush();
  if (failure) {
    err << "ferrule-host: " << options.script << ':' << failure->line << ": " << failure->message
        << '\n';
    return kExitBadInput;
  }
  return options.strict && runner.HadNonZeroStatus() ? kExitStrictStatus : kExitDone;
}

// The run command's own options before the shared ones: --format NAME, --strict.
std::vector<std::string> TakeRunOptions(const std::vector<std::string>& args,
                                        HostOptions* options) {
  std::vector<std::string> rest;
  for (const std::string& arg : args) {
    if (arg == "--strict") {
      options->strict = true;
    } else {
      rest.push_back(arg);
    }
  }
  return rest;
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
  HostOptions options;
  std::string error;
  const std::vector<CommandOption> own = {
      {"--format", [&options](const std::string* value, std::string* why) {
         if (value == nullptr) *why = "--format needs a value";
         if (value != nullptr) options.format = *value;
         return value != nullptr;
       }}};
  if (!ParseCommandLine(TakeRunOptions(args, &options), own, &options, &error)) {
    err << "ferrule-host: " << error << "\nTry 'ferrule-host --help'.\n";
    return kExitBadInput;
  }
  if (options.help) {
    out << HostUsage();
    return kExitDone;
  }
  if (options.version) {
    out << "ferrule-host " << FERRULE_VERSION << '\n';
    return kExitDone;
  }
  return RunSession(options, in, out, err);
}

std::string HostUsage() {
  return "Usage: ferrule-host [--plugin-dir DIR] [--settings FILE] [--flags N] [--format F]\n"
         "                    [--strict] [SCRIPT | -]\n"
         "\n"
         "Loads the ferrule plug-in as a host application does, creates its export settings\n"
         "panel and runs a session script against it, printing what the actions ask for.\n"
         "\n"
         "Options:\n" +
         PluginDirHelp() + SettingsHelp() + FlagsHelp() +
         "  --format F        text (the default) or json: JSON Lines, one object per\n"
         "                    printed item (docs/script-language.md)\n"
         "  --strict          exit 3 when CreateGUI or an action gives a non-zero status\n" +
         HelpOptionHelp() +
         "  --version         print the version and exit\n"
         "  SCRIPT            a file of actions, one a line; - reads standard input;\n"
         "                    none given: the one action get\n"
         "\n"
         "Actions (# starts a comment line; the active glass is the open dialog, else\n"
         "the panel):\n" +
         ActionUsages("  ") +
         "\n"
         "Exit status: 0 done, 1 the plug-in cannot be loaded, 2 a bad command line or\n"
         "script (the message names SCRIPT:LINE), 3 under --strict a non-zero status.\n";
}

}  // namespace ferrule_host
