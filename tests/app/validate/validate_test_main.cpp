// The test program's main. The validator runs each check in a child that is its own program
// started again as "PROGRAM validate ..." (isolated_check.h): in such a child this runs the
// check, as ferrule-host would; in any other process, the tests.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/host_main.h"
#include "validate/validate_options.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == ferrule_host::kValidateCommandName) {
    const std::vector<std::string> args(argv + 1, argv + argc);  // "validate" and its options
    return ferrule_host::HostMain(args, std::cin, std::cout, std::cerr);
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
