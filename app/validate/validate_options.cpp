/*
 * Registers the options of the validate command with CLI11 and turns their texts into the fields
 * of a ValidateOptions. The lambdas set up here run later, while the command line is parsed, and
 * write through pointers into that object, so it must outlive the parse. A value they refuse is
 * thrown as CLI::ValidationError; conflicts between options are left to ValidateCommand.
 */
#include "validate/validate_options.h"

#include <CLI/CLI.hpp>
#include <cmath>

#include "command/exit_status.h"
#include "text/text_number.h"

namespace ferrule_host {

namespace {

// An option whose value is a count, taken into `*count`.
void AddCountOption(CLI::App& command, const std::string& name, const std::string& value,
                    uint32_t* count, const std::string& help) {
  // The name is captured by copy because the callback outlives this call, and with it possibly the
  // string that the parameter refers to.
  const auto take = [name, count](const std::string& text) {
    if (!ParseUInt32(text, count)) {
      throw CLI::ValidationError(name + " needs a number from 0 to 4294967295");
    }
  };
  command.add_option_function<std::string>(name, take, help)->type_name(value);
}

void AddTimeoutOption(CLI::App& command, double* seconds) {
  const auto take = [seconds](const std::string& text) {
    float number = 0;
    // A NaN is not <= 0, so that test alone would let it through; isfinite stops it. The upper
    // bound of 86400 is checked later, in OptionsProblem.
    if (!ParseFloat(text, &number) || !std::isfinite(number) || number <= 0) {
      throw CLI::ValidationError("--timeout \"" + text + "\" is not a number of seconds above 0");
    }
    *seconds = number;
  };
  command
      .add_option_function<std::string>("--timeout", take,
                                        "seconds each check may take (it runs in a child process)\n"
                                        "before it fails; default 30")
      ->type_name("S");
}

// --only A,B --only C (or --skip): every name, in order.
void AddCheckListOption(CLI::App& command, const std::string& option,
                        std::vector<std::string>* names, const std::string& help) {
  const auto take = [option, names](const std::vector<std::string>& values) {
    for (const std::string& value : values) {
      // For "A,B" the first pass finds end 1 and takes "A"; the second starts at 2, finds npos and
      // takes the rest, "B", which ends the loop. After a trailing comma start equals the text's
      // length, where substr gives "", so "A," is refused just as "A,,B" is.
      for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
        end = value.find(',', start);
        const std::string name = value.substr(start, end - start);
        if (name.empty()) {
          throw CLI::ValidationError(option + " \"" + value + "\" names no check");
        }
        names->push_back(name);
      }
    }
  };
  // One value per occurrence keeps a folder written after "--only A" from being taken as another
  // check; TakeAll gathers the values of a repeated option.
  command.add_option_function<std::vector<std::string>>(option, take, help)
      ->type_name("CHECK,...")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

}  // namespace

void DefineValidateCommand(CLI::App& command, ValidateOptions& options) {
  command.description(
      "Checks that a plug-in folder behaves as a host needs.\n"
      "\n"
      "The checks: the entry points, the plug-in object's interfaces and reference count,\n"
      "its information with null pointers, CreateGUI with every pair of modes and with a\n"
      "missing or broken \"ferrule.xml\", the statuses without a panel, settling round\n"
      "trips of settings records, and N random user sessions that must never crash and\n"
      "always read back a well-formed record. Prints PASS or FAIL and the reason for each\n"
      "check, SKIP for one that needs a check that failed, and names the first failure.");
  // Hidden from the help: an option group without a name is not listed.
  command.add_option_group("")->add_option(kResultChannelOption, options.resultChannel);
  AddFolderOption(command, &options.host.pluginDir,
                  "the plug-in folder, or its library file; default: the\n"
                  "first folder of FERRULE_PLUGIN_PATH (a path list) that\n"
                  "holds the plug-in, else the one installed with this program");
  AddPluginNameOption(command, &options.host.pluginName);
  AddCountOption(command, "--iterations", "N", &options.iterations,
                 "random user sessions; default 20");
  // The sum wraps at 32 bits: with S 4294967295, session 1 uses seed 0.
  AddCountOption(command, "--seed", "S", &options.seed,
                 "seed of the first random session (session i uses S + i);\n"
                 "default 1. The same seed gives the same sessions.");
  AddFormatOption(command, &options.format,
                  "json: one JSON object a line per check,\nthen the summary");
  // Only the path is kept here; ValidateCommand opens the file before the first check runs, so a
  // bad path ends the command early.
  command
      .add_option("--junit", options.junitPath,
                  "also write the report to FILE as JUnit XML, one\ntest case per check")
      ->type_name("FILE");
  command.add_flag("--list", options.list,
                   "print the checks' ids and titles, one a line, and exit");
  AddCheckListOption(command, "--only", &options.only,
                     "run only the checks named: ids as --list prints them or\n"
                     "patterns (* any characters, ? one: \"object.*\"),\n"
                     "comma-separated; may be given again");
  AddCheckListOption(command, "--skip", &options.skip,
                     "leave out the checks named, as --only takes them");
  AddTimeoutOption(command, &options.timeoutSeconds);
  AddCountOption(command, "--memory", "MIB", &options.memoryMiB,
                 "MiB of memory each check may take before it fails;\n"
                 "default 2048; 0: no limit");
  // CheckRunner then calls the check directly, so --timeout and --memory have no effect.
  command.add_flag("--in-process", options.inProcess,
                   "run the checks in this process, without a child each\n"
                   "(for a debugger): a crash or hang ends validate");
  // Kept apart from --plugin-dir so that OptionsProblem can tell when both are given and refuse
  // them.
  command
      .add_option("DIR", options.folderArgument,
                  "the plug-in folder or its library file, as --plugin-dir")
      ->type_name("");
  command.footer(kValidateExitStatusHelp);
}

}  // namespace ferrule_host
