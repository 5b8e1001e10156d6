#include "app/validate/validate_options.h"

#include <algorithm>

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

// An option whose text value is taken into `*text`.
CommandOption TextOption(const char* name, std::string* text) {
  return {name, [name, text](const std::string* value, std::string* error) {
            if (value != nullptr) *text = *value;
            if (value == nullptr) *error = std::string(name) + " needs a value";
            return value != nullptr;
          }};
}

// --only's value: names separated by commas.
CommandOption OnlyOption(std::vector<std::string>* names) {
  return {"--only", [names](const std::string* value, std::string* error) {
            if (value == nullptr) {
              *error = "--only needs a list of checks";
              return false;
            }
            for (size_t start = 0; start <= value->size();) {
              const size_t comma = std::min(value->find(',', start), value->size());
              names->push_back(value->substr(start, comma - start));
              start = comma + 1;
            }
            return true;
          }};
}

CommandOption SecondsOption(const char* name, double* seconds) {
  return {name, [name, seconds](const std::string* value, std::string* error) {
            float parsed = 0;
            if (value != nullptr && ParseFloat(*value, &parsed)) {
              *seconds = parsed;
              return true;
            }
            *error = std::string(name) + " needs a number of seconds";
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
                                          CountOption("--seed", &options->seed),
                                          SecondsOption("--timeout", &options->timeoutSeconds),
                                          TextOption("--format", &options->format),
                                          TextOption("--junit", &options->junitPath),
                                          OnlyOption(&options->only)};
  // --list is a flag, which the shared parser's own options cannot be.
  std::vector<std::string> rest;
  for (const std::string& arg : args) {
    if (arg == "--list") options->list = true;
    if (arg != "--list") rest.push_back(arg);
  }
  if (!ParseCommandLine(rest, own, &options->host, error)) return false;
  *error = RefusedHostOption(options->host);
  return error->empty();
}

std::string ValidateUsage() {
  return "Usage: ferrule-host validate [--plugin-dir DIR] [--iterations N] [--seed S]\n"
         "                             [--timeout S] [--only CHECK,...] [--format text|json]\n"
         "                             [--junit FILE] [--list]\n"
         "\n"
         "Checks that a plug-in folder behaves as a host needs: the entry points, the\n"
         "plug-in object's interfaces and reference count, its information with null\n"
         "pointers, CreateGUI with every pair of modes and with a missing or broken\n"
         "\"ferrule.xml\", the statuses without a panel, settling round trips of settings\n"
         "records, and N random user sessions that must never crash and always read back a\n"
         "well-formed record. Prints PASS or FAIL and the reason for each check (SKIP for the\n"
         "random sessions with --iterations 0). Each check runs in a process of its own: a\n"
         "plug-in that crashes, hangs or exits fails that check, and the others still run.\n"
         "\n"
         "Options:\n" +
         PluginDirHelp() +
         "  --iterations N    random user sessions; default 20\n"
         "  --seed S          seed of the first random session (session i uses S + i);\n"
         "                    default 1. The same seed gives the same sessions.\n"
         "  --timeout S       each check's time limit in seconds; default 30\n"
         "  --only CHECK,...  run these checks alone (names as --list prints them)\n"
         "  --format F        text (default) or json: a JSON object a line\n"
         "  --junit FILE      also write a JUnit XML report to FILE\n"
         "  --list            print the checks' names, one a line, and run none\n"
         "\n"
         "Exit status: 0 every check passed, 1 a check failed, 2 a bad command line.\n";
}

}  // namespace ferrule_host
