/*
 * Runs a session script against the plug-in, from options to exit status. The settings and the
 * script are opened first, so unreadable input is reported without loading the plug-in. Then the
 * session is opened, given the settings and handed to a runner, which creates the panel and runs
 * the script.
 */
#include "app/cli/run_session.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/session/host_layout.h"
#include "app/session/record_file.h"
#include "app/session/script_runner.h"
#include "app/session/session.h"
#include "loom/patois.h"
#include "sill/zxml.h"

namespace ferrule_host {

namespace {

// A missing table is only a warning; the session goes on without it.
void LoadStringTable(std::ostream& err) {
  const std::string path = StringTablePath();
  if (!ePatois::Default()->LoadTable(path.c_str())) {
    err << "ferrule-host: warning: cannot read the string table \"" << path << "\"\n";
  }
}

// The script to run: the file, standard input, or the one action get.
std::unique_ptr<std::istream> OpenScript(const HostOptions& options, std::istream& in,
                                         std::ostream& err) {
  if (options.script.empty()) return std::make_unique<std::istringstream>("get\n");
  // The new stream shares the buffer of `in` and does not own it, so deleting the wrapper leaves
  // the caller's stream usable.
  if (options.script == "-") return std::make_unique<std::istream>(in.rdbuf());
  auto file =
      std::make_unique<std::ifstream>(std::filesystem::u8path(options.script), std::ios::binary);
  if (!file->is_open()) {
    err << "ferrule-host: " << options.script << ": cannot read the script\n";
    return nullptr;
  }
  return file;
}

// "a/b.txt" gives "a"; a bare "b.txt" gives "", as do standard input and the built-in script.
std::string ScriptFolder(const HostOptions& options) {
  if (options.script.empty() || options.script == "-") return "";
  return std::filesystem::u8path(options.script).parent_path().u8string();
}

}  // namespace

bool ReadHostSettings(const HostOptions& options, zRecord* settings, std::ostream& err) {
  if (options.settingsFile.empty()) {
    zXML::SetTag(*settings, "movie");
    return true;
  }
  std::string error;
  if (ReadRecordFile(options.settingsFile, options.settingsFile, *settings, &error)) return true;
  err << "ferrule-host: --settings " << error << '\n';
  return false;
}

std::unique_ptr<Session> OpenHostSession(const HostOptions& options, std::ostream& err) {
  const std::string pluginDir = options.pluginDir.empty() ? DefaultPluginDir() : options.pluginDir;
  std::string error;
  std::unique_ptr<Session> session = Session::Open(pluginDir, &error);
  if (session == nullptr) {
    err << "ferrule-host: cannot load the plug-in in \"" << pluginDir << "\": " << error << '\n';
    return nullptr;
  }
  // Reached only once the plug-in is open, so a failed open prints its own message without a table
  // warning as well.
  LoadStringTable(err);
  return session;
}

int RunSession(const HostOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  zRecord settings;
  if (!ReadHostSettings(options, &settings, err)) return kExitBadInput;
  std::unique_ptr<std::istream> script = OpenScript(options, in, err);
  if (script == nullptr) return kExitBadInput;

  std::unique_ptr<Session> session = OpenHostSession(options, err);
  if (session == nullptr) return kExitPluginFailed;
  // Set ahead of CreatePanel, so that the settings are in place when the panel is made.
  session->SetHostSettings(settings);

  // Holds on to the session, which is declared earlier and therefore destroyed after the runner.
  ScriptRunner runner(*session, out, ScriptFolder(options), options.flags);
  runner.CreatePanel(options.flags);
  const std::optional<ScriptError> failure = runner.Run(*script);
  // Flushed before the message, so that what the script printed up to the failure goes out ahead
  // of it.
  out.flush();
  if (!failure) return 0;
  err << "ferrule-host: " << options.script << ':' << failure->line << ": " << failure->message
      << '\n';
  return kExitBadInput;
}

}  // namespace ferrule_host
