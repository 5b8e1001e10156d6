#include <cstdlib>

#include "loader/platform/environment.h"

namespace ferrule_host {

std::string EnvironmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? value : "";
}

}  // namespace ferrule_host
