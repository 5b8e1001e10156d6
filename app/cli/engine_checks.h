// validate's checks as the session engine lists them (engine/check_engine.h), each run there:
// the one way every build's command line runs a check, in a check's child process or in
// validate's own.
#pragma once

#include <vector>

#include "validate/check_list.h"

namespace ferrule_host {

// The engine's checks in their order. A check's run notes the plug-in calls on the call trail
// (validate/call_trail.h) and sets the program's new-handler in the engine too; a check the
// engine cannot run fails with its reason.
std::vector<NamedCheck> EngineChecks();

// The engine's checks with its loading of the string table.
CheckEngine SessionCheckEngine();

}  // namespace ferrule_host
