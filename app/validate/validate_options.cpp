#include "app/validate/validate_options.h"

#include "app/session/text_number.h"

namespace ferrule_host {

namespace {

// The number after the option at args[*i], which moves *i past it.
bool TakeCount(const std::vector<std::string>& args, size_t* i, uint32_t* count,
               std::string* error) {
  if (*i + 1 < args.size() && ParseUInt32(args[*i + 1], count)) {
    ++*i;
    return true;
  }
  *error = args[*i] + " needs a number from 0 to 4294967295";
  return false;
}

// What of the session's command line validate does not take.
std::string RefusedHostOption(const HostOptions& host) {
  if (host.version) return "validate has no --version (ferrule-host --version prints it)";
  if (!host.settingsFile.empty()) return "validate takes no --settings: it makes its own records";
  if (host.flags != 0) return "validate takes no --flags: it tries every combination";
  if (!host.script.empty()) return "validate takes no script (\"" + host.script + "\")";
  return "";
}

}  // namespace

bool ParseValidateOptions(const std::vector<std::string>& args, ValidateOptions* options,
                          std::string* error) {
  // --iterations and --seed are the validator's own; --plugin-dir and --help the session's.
  std::vector<std::string> hostArgs;
  for (size_t i = 0; i < args.size(); ++i) {
    bool ok = true;
    if (args[i] == "--iterations") {
      ok = TakeCount(args, &i, &options->iterations, error);
    } else if (args[i] == "--seed") {
      ok = TakeCount(args, &i, &options->seed, error);
    } else {
      hostArgs.push_back(args[i]);
    }
    if (!ok) return false;
  }
  HostOptions host;
  if (!ParseHostOptions(hostArgs, &host, error)) return false;
  *error = RefusedHostOption(host);
  if (!error->empty()) return false;
  options->pluginDir = host.pluginDir;
  options->help = host.help;
  return true;
}

std::string ValidateUsage() {
  return "Usage: ferrule-host validate [--plugin-dir DIR] [--iterations N] [--seed S]\n"
         "\n"
         "Checks that a plug-in folder behaves as a host needs: the entry points, the\n"
         "plug-in object's interfaces and reference count, its information with null\n"
         "pointers, CreateGUI with every pair of modes and with a missing or broken\n"
         "\"ferrule.xml\", the statuses without a panel, settling round trips of settings\n"
         "records, and N random user sessions that must never crash and always read back a\n"
         "well-formed record. Prints PASS or FAIL and the reason for each check.\n"
         "\n"
         "Options:\n"
         "  --plugin-dir DIR  the plug-in folder (library and GUI descriptions);\n"
         "                    default: ../plugins/ferrule beside this program\n"
         "  --iterations N    random user sessions; default 20\n"
         "  --seed S          seed of the first random session (session i uses S + i);\n"
         "                    default 1. The same seed gives the same sessions.\n"
         "\n"
         "Exit status: 0 every check passed, 1 a check failed, 2 a bad command line.\n";
}

}  // namespace ferrule_host
