// The test program's main. The validator runs each check in a child that is its own program
// started again (isolated_check.h): in such a child this runs the check, as ferrule-host
// would; in any other process, the tests.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/validate/isolated_check.h"
#include "app/validate/validate_command.h"

int main(int argc, char** argv) {
  if (!ferrule_host::IsolatedCheckName().empty() && argc >= 2) {
    const std::vector<std::string> args(argv + 2, argv + argc);  // the words after "validate"
    return ferrule_host::ValidateCommand(args, std::cout, std::cerr);
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
