/*
 * Splits a command's words in two passes: its own options first pull out their name and value
 * pairs, then the words left over are read as shared options and at most one script. Both passes
 * walk the words with an index that the value-taking helpers move forward, and the first refusal
 * ends the parse with its message in the error string. The remaining functions build the refusal
 * and help texts that commands print.
 */
#include "app/session/command_line.h"

#include "app/session/text_number.h"

namespace ferrule_host {

namespace {

// The value of the option at args[*i], which moves *i past it; false when there is none.
bool TakeValue(const std::vector<std::string>& args, size_t* i, std::string* value,
               std::string* error) {
  if (*i + 1 >= args.size()) {
    *error = args[*i] + " needs a value";
    return false;
  }
  *value = args[++*i];
  // Leaves the index on the value, so the caller's own increment steps past it: with "--flags 0x4
  // a.txt" it goes from 0 to 1, and the loop continues at 2. The value is taken as it stands, even
  // when it begins with a dash.
  return true;
}

bool TakeFlags(const std::vector<std::string>& args, size_t* i, uint32_t* flags,
               std::string* error) {
  std::string text;
  if (!TakeValue(args, i, &text, error)) return false;
  // ParseUInt32 writes straight into the options, so the default flags stay only when the option
  // is absent.
  if (ParseUInt32(text, flags)) return true;
  *error = "--flags \"" + text + "\" is not a flags value (decimal or 0x hex)";
  return false;
}

// An empty script field means none was given, which is how a second positional argument is
// noticed.
bool TakeScript(const std::string& arg, HostOptions* options, std::string* error) {
  if (!options->script.empty()) {
    *error = "more than one script given (\"" + options->script + "\" and \"" + arg + "\")";
    return false;
  }
  options->script = arg;
  return true;
}

const CommandOption* FindOwn(const std::vector<CommandOption>& own, const std::string& arg) {
  for (const CommandOption& option : own) {
    if (arg == option.name) return &option;
  }
  return nullptr;
}

// The words that are not the command's own options, after those have taken their values.
bool TakeOwnOptions(const std::vector<std::string>& args, const std::vector<CommandOption>& own,
                    std::vector<std::string>* shared, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const CommandOption* option = FindOwn(own, args[i]);
    if (option == nullptr) {
      shared->push_back(args[i]);
      continue;
    }
    // A null value tells the option that it was the last word; whether that is an error is for its
    // callback to decide.
    const std::string* value = i + 1 < args.size() ? &args[i + 1] : nullptr;
    if (!option->take(value, error)) return false;
    // Skips the value, so it never reaches the shared pass.
    ++i;
  }
  return true;
}

bool ParseSharedOptions(const std::vector<std::string>& args, HostOptions* options,
                        std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool ok = true;
    if (arg == "--help") {
      options->help = true;
    } else if (arg == "--version") {
      options->version = true;
    } else if (arg == "--plugin-dir") {
      ok = TakeValue(args, &i, &options->pluginDir, error);
    } else if (arg == "--settings") {
      ok = TakeValue(args, &i, &options->settingsFile, error);
    } else if (arg == "--flags") {
      ok = TakeFlags(args, &i, &options->flags, error);
    } else if (arg.size() > 1 && arg[0] == '-') {
      *error = "unknown option \"" + arg + "\"";
      ok = false;
    } else {
      // A lone "-" also lands here, since the test above asks for more than one character;
      // RunCommand reads it as standard input.
      ok = TakeScript(arg, options, error);
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, const std::vector<CommandOption>& own,
                      HostOptions* options, std::string* error) {
  std::vector<std::string> shared;
  // The second pass runs only if the first succeeded. With an own option "--port", the words
  // "--port 80 --flags 4" leave "--flags 4" for it.
  return TakeOwnOptions(args, own, &shared, error) && ParseSharedOptions(shared, options, error);
}

// The shared pass accepts --version for every command, so a command without one must test the
// parsed option itself.
std::string NoVersionError(const std::string& command) {
  return command + " has no --version (ferrule-host --version prints it)";
}

std::string NoScriptError(const std::string& command, const std::string& script) {
  return command + " takes no script (\"" + script + "\")";
}

// Each help text ends with its own newline, so a usage text can join them directly.
std::string PluginDirHelp() {
  return "  --plugin-dir DIR  the plug-in folder (library and GUI descriptions);\n"
         "                    default: ../lib/ferrule/plugins/ferrule beside this program\n";
}

std::string SettingsHelp() {
  return "  --settings FILE   the settings record (text form) handed to CreateGUI;\n"
         "                    default: a \"movie\" record without tracks\n";
}

std::string FlagsHelp() {
  return "  --flags N         creation flags, decimal or 0x hex; default 0\n"
         "                    (0x4: keep the packetizer controls, 0x8: lock to 16:9)\n";
}

std::string HelpOptionHelp() {
  return "  --help            print this and exit\n";
}

}  // namespace ferrule_host
