// The command line of the plug-in validator:
//   ferrule-host validate [--plugin-dir DIR|LIBRARY] [--iterations N] [--seed S]
//                         [--format FORMAT] [--junit FILE] [--list] [--only CHECK,...]
//                         [--skip CHECK,...] [--timeout S] [--memory MIB] [--in-process]
//                         [DIR|LIBRARY]
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "command/command_line.h"

namespace ferrule_host {

constexpr const char* kValidateCommandName = "validate";
// The hidden option that makes a validate process one check's child (isolated_check.h).
constexpr const char* kResultChannelOption = "--result-channel";

struct ValidateOptions {
  uint32_t iterations = 20;  // random user sessions
  uint32_t seed = 1;         // of the first random session; session i uses seed + i
  OutputFormat format = OutputFormat::kText;
  std::string junitPath;          // "" : no JUnit report
  bool list = false;              // print the checks' names instead of running them
  std::vector<std::string> only;  // ids and patterns of the checks to run; empty: all of them
  std::vector<std::string> skip;  // ids and patterns of the checks not to run
  bool inProcess = false;         // the checks run in this process, one after the other
  std::string folderArgument;     // the positional plug-in folder; "": none given
  double timeoutSeconds = 30;     // per check, > 0
  uint32_t memoryMiB = 2048;      // per check; 0: no limit
  // Hidden: set only in a check's child process, the channel for its result (isolated_check.h).
  std::string resultChannel;
  HostOptions host;  // --plugin-dir alone of the shared options
};

// Gives `command` (ferrule-host's validate) the validator's description and options, bound
// to `options`. The counts refuse what is not a uint32, --timeout what is not a number of
// seconds above 0, --only and --skip an empty name.
void DefineValidateCommand(CLI::App& command, ValidateOptions& options);

}  // namespace ferrule_host
