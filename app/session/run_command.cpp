/*
 * Runs one whole session: reads the settings, opens the script, loads the plug-in, creates the
 * panel and feeds the script to a ScriptRunner. Inputs are checked before the plug-in is loaded,
 * so a bad file ends with kExitBadInput without starting it.
 */
#include "app/session/run_command.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/session/exit_status.h"
#include "app/session/host_startup.h"
#include "app/session/script_runner.h"
#include "app/session/session.h"

namespace ferrule_host {

namespace {

// The script to run: the file, standard input, or the one action get.
std::unique_ptr<std::istream> OpenScript(const HostOptions& options, std::istream& in,
                                         std::ostream& err) {
  if (options.script.empty()) return std::make_unique<std::istringstream>("get\n");
  // The new stream shares the caller's buffer and does not own it, so the caller's stream must
  // outlive the script.
  if (options.script == "-") return std::make_unique<std::istream>(in.rdbuf());
  auto file =
      std::make_unique<std::ifstream>(std::filesystem::u8path(options.script), std::ios::binary);
  if (!file->is_open()) {
    err << "ferrule-host: " << options.script << ": cannot read the script\n";
    return nullptr;
  }
  return file;
}

// Files named in a script are found relative to the script's folder. An empty folder leaves them
// relative to the working directory.
std::string ScriptFolder(const HostOptions& options) {
  if (options.script.empty() || options.script == "-") return "";
  return std::filesystem::u8path(options.script).parent_path().u8string();
}

}  // namespace

int RunCommand(const HostOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  zRecord settings;
  if (!ReadHostSettings(options, &settings, err)) return kExitBadInput;
  std::unique_ptr<std::istream> script = OpenScript(options, in, err);
  if (script == nullptr) return kExitBadInput;

  std::unique_ptr<Session> session = OpenHostSession(options, err);
  if (session == nullptr) return kExitPluginFailed;
  session->SetHostSettings(settings);

  // Declared after the session it refers to, so it is destroyed first.
  ScriptRunner runner(*session, out, ScriptFolder(options), options.flags);
  // A non-zero status is printed by the runner and does not stop the script.
  runner.CreatePanel(options.flags);
  const std::optional<ScriptError> failure = runner.Run(*script);
  out.flush();
  if (!failure) return kExitDone;
  err << "ferrule-host: " << options.script << ':' << failure->line << ": " << failure->message
      << '\n';
  return kExitBadInput;
}

}  // namespace ferrule_host
