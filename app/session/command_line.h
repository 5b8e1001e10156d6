// The command line that ferrule-host's commands share: the session options (--plugin-dir,
// --settings, --flags), --help, --version and one positional argument, parsed the same way
// for every command, after the words of the command's own options are taken out; and the
// help lines of the shared options, which every command's usage text uses.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ferrule_host {

struct HostOptions {
  std::string pluginDir;        // "" : the plug-in folder beside the program
  std::string settingsFile;     // "" : a "movie" record without tracks
  uint32_t flags = 0;           // creation flags
  std::string script;           // the positional argument; "" : none given
  std::string format = "text";  // run: "text" | "json" (session_output.h)
  bool strict = false;          // run: any non-zero status -> exit 3
  bool help = false;
  bool version = false;
};

// An option of one command alone, with a value: `take` gets the word after it (null when
// there is none) and gives false with what is wrong in `error` when it refuses it.
struct CommandOption {
  const char* name;
  std::function<bool(const std::string* value, std::string* error)> take;
};

// Parses `args` (the words after the command's name). First every `own` option takes the
// word after it, wherever it stands; the other words are then parsed as the shared options.
// False and what is wrong in `error` at the first refusal of either pass.
bool ParseCommandLine(const std::vector<std::string>& args, const std::vector<CommandOption>& own,
                      HostOptions* options, std::string* error);

// What a command that does not take --version, or a script, says when it is given one.
// `command` is the command's name ("serve").
std::string NoVersionError(const std::string& command);
std::string NoScriptError(const std::string& command, const std::string& script);

// The help lines of the shared options, for the commands' usage texts.
std::string PluginDirHelp();
std::string SettingsHelp();
std::string FlagsHelp();
std::string HelpOptionHelp();

}  // namespace ferrule_host
