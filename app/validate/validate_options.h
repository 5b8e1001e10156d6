// The command line of the plug-in validator:
//   ferrule-host validate [--plugin-dir DIR] [--iterations N] [--seed S] [--timeout S]
//                         [--only CHECK,...] [--format text|json] [--junit FILE] [--list]
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/session/command_line.h"

namespace ferrule_host {

constexpr const char* kValidateCommandName = "validate";

struct ValidateOptions {
  uint32_t iterations = 20;       // random user sessions
  uint32_t seed = 1;              // of the first random session; session i uses seed + i
  HostOptions host;               // --plugin-dir and --help; the other shared options refused
  std::string format = "text";    // "text" or "json" (a JSON object a line)
  std::string junitPath;          // "": no JUnit report
  bool list = false;              // print the checks' names and run none
  std::vector<std::string> only;  // the checks to run; empty: all
  double timeoutSeconds = 30;     // each check's time limit
};

// Parses `args` (the words after "validate"). False and what is wrong in `error`.
bool ParseValidateOptions(const std::vector<std::string>& args, ValidateOptions* options,
                          std::string* error);

// The --help text.
std::string ValidateUsage();

}  // namespace ferrule_host
