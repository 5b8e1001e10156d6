// The checks of ferrule-host validate by name, in the order they run: the exports, the
// object checks (object_checks.h), the panel checks (panel_checks.h) and the random
// sessions (random_sessions.h), these skipped for a plug-in whose HasGUI is false. Each is
// whole on its own: it loads the plug-in itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "validate/check_result.h"

namespace ferrule_host {

struct NamedCheck {
  std::string name;  // as the report prints it and --only takes it
  std::function<CheckResult(const ValidateContext&)> run;
};

const std::vector<NamedCheck>& ValidatorChecks();

// The check named `name`, or null when there is none.
const NamedCheck* FindCheck(const std::string& name);

// The checks' names, one a line.
std::string CheckNameList();

}  // namespace ferrule_host
