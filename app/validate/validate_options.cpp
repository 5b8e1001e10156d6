#include "app/validate/validate_options.h"

#include "app/session/text_number.h"

namespace ferrule_host {

namespace {

// An option whose value is a count, taken into `*count`.
CommandOption CountOption(const char* name, uint32_t* count) {
  return {name, [name, count](const std::string* value, std::string* error) {
            if (value != nullptr && ParseUInt32(*value, count)) return true;
            *error = std::string(name) + " needs a number from 0 to 4294967295";
            return false;
          }};
}

// What of the shared command line validate does not take.
std::string RefusedHostOption(const HostOptions& host) {
  if (host.version) return NoVersionError(kValidateCommandName);
  if (!host.settingsFile.empty()) return "validate takes no --settings: it makes its own records";
  if (host.flags != 0) return "validate takes no --flags: it tries every combination";
  if (!host.script.empty()) return NoScriptError(kValidateCommandName, host.script);
  return "";
}

}  // namespace

bool ParseValidateOptions(const std::vector<std::string>& args, ValidateOptions* options,
                          std::string* error) {
  // --iterations and --seed are the validator's own; --plugin-dir and --help the shared ones.
  const std::vector<CommandOption> own = {CountOption("--iterations", &options->iterations),
                                          CountOption("--seed", &options->seed)};
  if (!ParseCommandLine(args, own, &options->host, error)) return false;
  *error = RefusedHostOption(options->host);
  return error->empty();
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
         "Options:\n" +
         PluginDirHelp() +
         "  --iterations N    random user sessions; default 20\n"
         "  --seed S          seed of the first random session (session i uses S + i);\n"
         "                    default 1. The same seed gives the same sessions.\n"
         "\n"
         "Exit status: 0 every check passed, 1 a check failed, 2 a bad command line.\n";
}

}  // namespace ferrule_host
