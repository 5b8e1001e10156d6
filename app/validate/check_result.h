// The checks of ferrule-host validate: each runs on its own against the plug-in folder and
// says whether it passed, with what it saw or what is wrong.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace ferrule_host {

struct ValidateContext {
  std::string pluginDir;
  uint32_t iterations = 0;  // random user sessions
  uint32_t seed = 0;        // of the first random session
};

struct CheckResult {
  bool passed = false;
  std::string detail;  // what was seen when it passed, what is wrong when it failed
};

inline CheckResult Pass(std::string detail) {
  return {true, std::move(detail)};
}
inline CheckResult Fail(std::string reason) {
  return {false, std::move(reason)};
}

using CheckFunction = CheckResult (*)(const ValidateContext& context);

}  // namespace ferrule_host
