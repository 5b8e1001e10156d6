#include "app/session/run_command.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/session/exit_status.h"
#include "app/session/host_startup.h"
#include "app/session/script_action.h"
#include "app/session/script_runner.h"
#include "app/session/session.h"

#ifndef FERRULE_VERSION
#error "FERRULE_VERSION must be defined by the build"
#endif

namespace ferrule_host {

namespace {

// The script to run: the file, standard input, or the one action get.
std::unique_ptr<std::istream> OpenScript(const HostOptions& options, std::istream& in,
                                         std::ostream& err) {
  if (options.script.empty()) return std::make_unique<std::istringstream>("get\n");
  if (options.script == "-") return std::make_unique<std::istream>(in.rdbuf());
  auto file =
      std::make_unique<std::ifstream>(std::filesystem::u8path(options.script), std::ios::binary);
  if (!file->is_open()) {
    err << "ferrule-host: " << options.script << ": cannot read the script\n";
    return nullptr;
  }
  return file;
}

std::string ScriptFolder(const HostOptions& options) {
  if (options.script.empty() || options.script == "-") return "";
  return std::filesystem::u8path(options.script).parent_path().u8string();
}

// The session of `options` run; the exit status as for RunCommand.
int RunSession(const HostOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  zRecord settings;
  if (!ReadHostSettings(options, &settings, err)) return kExitBadInput;
  std::unique_ptr<std::istream> script = OpenScript(options, in, err);
  if (script == nullptr) return kExitBadInput;

  std::unique_ptr<Session> session = OpenHostSession(options, err);
  if (session == nullptr) return kExitPluginFailed;
  session->SetHostSettings(settings);

  ScriptRunner runner(*session, out, ScriptFolder(options), options.flags);
  runner.CreatePanel(options.flags);
  const std::optional<ScriptError> failure = runner.Run(*script);
  out.flush();
  if (!failure) return kExitDone;
  err << "ferrule-host: " << options.script << ':' << failure->line << ": " << failure->message
      << '\n';
  return kExitBadInput;
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
  HostOptions options;
  std::string error;
  if (!ParseCommandLine(args, {}, &options, &error)) {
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
  return "Usage: ferrule-host [--plugin-dir DIR] [--settings FILE] [--flags N] [SCRIPT | -]\n"
         "\n"
         "Loads the ferrule plug-in as a host application does, creates its export settings\n"
         "panel and runs a session script against it, printing what the actions ask for.\n"
         "\n"
         "Options:\n" +
         PluginDirHelp() + SettingsHelp() + FlagsHelp() + HelpOptionHelp() +
         "  --version         print the version and exit\n"
         "  SCRIPT            a file of actions, one a line; - reads standard input;\n"
         "                    none given: the one action get\n"
         "\n"
         "Actions (# starts a comment line; the active glass is the open dialog, else\n"
         "the panel):\n" +
         ActionUsages("  ") +
         "\n"
         "Exit status: 0 done, 1 the plug-in cannot be loaded, 2 a bad command line or\n"
         "script (the message names SCRIPT:LINE).\n";
}

}  // namespace ferrule_host
