/*
 * Reads and sets environment variables through getenv and setenv.
 */
#include <cstdlib>

#include "loader/platform/environment.h"

namespace ferrule_host {

std::string EnvironmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? value : "";
}

void SetProcessEnvironmentVariable(const std::string& name, const std::string& value) {
  // The 1 replaces a value that is already set.
  setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace ferrule_host
