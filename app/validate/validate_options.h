// The command line of the plug-in validator:
//   ferrule-host validate [--plugin-dir DIR] [--iterations N] [--seed S]
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/cli/host_options.h"

namespace ferrule_host {

struct ValidateOptions {
  std::string pluginDir;     // "" : the plug-in folder beside the program
  uint32_t iterations = 20;  // random user sessions
  uint32_t seed = 1;         // of the first random session; session i uses seed + i
  bool help = false;
};

// Parses `args` (the words after "validate"). False and what is wrong in `error`.
bool ParseValidateOptions(const std::vector<std::string>& args, ValidateOptions* options,
                          std::string* error);

// The --help text.
std::string ValidateUsage();

}  // namespace ferrule_host
