/*
 * Parses a session run's words in one pass from left to right and builds the matching help text.
 * The loop hands its index to the helpers that need a value, and they move it onto the word they
 * consume. The first failure stops the pass with a message in `error`, so `options` may be partly
 * filled by then.
 */
#include "app/cli/host_options.h"

#include "app/session/script_action.h"
#include "app/session/text_number.h"

namespace ferrule_host {

namespace {

// The value of the option at args[*i], which moves *i past it; false when there is none.
bool TakeValue(const std::vector<std::string>& args, size_t* i, std::string* value,
               std::string* error) {
  // The next word is taken whatever it looks like: in "--settings --flags" the file is named
  // "--flags".
  if (*i + 1 >= args.size()) {
    *error = args[*i] + " needs a value";
    return false;
  }
  *value = args[++*i];
  // With "--flags 0x4 s.txt", the index goes from 0 to 1 here, and the caller's loop then steps to
  // 2, the script.
  return true;
}

bool TakeFlags(const std::vector<std::string>& args, size_t* i, uint32_t* flags,
               std::string* error) {
  std::string text;
  if (!TakeValue(args, i, &text, error)) return false;
  if (ParseUInt32(text, flags)) return true;
  *error = "--flags \"" + text + "\" is not a flags value (decimal or 0x hex)";
  return false;
}

// An empty script field means none given yet, so a second non-empty script is refused rather than
// replacing the first.
bool TakeScript(const std::string& arg, HostOptions* options, std::string* error) {
  if (!options->script.empty()) {
    *error = "more than one script given (\"" + options->script + "\" and \"" + arg + "\")";
    return false;
  }
  options->script = arg;
  return true;
}

}  // namespace

bool ParseHostOptions(const std::vector<std::string>& args, HostOptions* options,
                      std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool ok = true;
    // Help and version only set a field. Parsing goes on, so a bad word after them still makes the
    // whole call fail.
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
      // A lone "-" lands here because the option test above asks for more than one character; it
      // stands for standard input.
      ok = TakeScript(arg, options, error);
    }
    if (!ok) return false;
  }
  return true;
}

std::string SessionOptionsHelp() {
  return "  --plugin-dir DIR  the plug-in folder (library and GUI descriptions);\n"
         "                    default: ../plugins/ferrule beside this program\n"
         "  --settings FILE   the settings record (text form) handed to CreateGUI;\n"
         "                    default: a \"movie\" record without tracks\n"
         "  --flags N         creation flags, decimal or 0x hex; default 0\n"
         "                    (0x4: keep the packetizer controls, 0x8: lock to 16:9)\n";
}

std::string HostUsage() {
  return "Usage: ferrule-host [--plugin-dir DIR] [--settings FILE] [--flags N] [SCRIPT | -]\n"
         "\n"
         "Loads the ferrule plug-in as a host application does, creates its export settings\n"
         "panel and runs a session script against it, printing what the actions ask for.\n"
         "\n"
         "Options:\n" +
         SessionOptionsHelp() +
         "  --help            print this and exit\n"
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
