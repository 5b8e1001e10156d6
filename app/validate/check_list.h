// The checks of ferrule-host validate, in the order they run: the library file and its
// exports, the object checks (object_checks.h), the panel checks (panel_checks.h) and the
// random sessions (random_sessions.h), these skipped for a plug-in whose HasGUI is false.
// Each is whole on its own: it loads the plug-in itself. Each names the checks it needs,
// which run before it: when one of them fails, it is skipped (check_selection.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "validate/check_result.h"

namespace ferrule_host {

struct NamedCheck {
  std::string id;     // "group.name", no spaces: as the report prints it and --only takes it
  std::string title;  // what it checks, in a few words
  std::vector<std::string> needs;  // the ids of the checks it depends on directly
  std::function<CheckResult(const ValidateContext&)> run;

  // The part of the id before its first dot: "object" for "object.interfaces".
  std::string Group() const { return id.substr(0, id.find('.')); }
};

const std::vector<NamedCheck>& ValidatorChecks();

// The check whose id is `id`, or null when there is none.
const NamedCheck* FindCheck(const std::string& id);

// The checks' ids with their titles beside them, one a line.
std::string CheckNameList();

}  // namespace ferrule_host
