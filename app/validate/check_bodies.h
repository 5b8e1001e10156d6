// The checks of ferrule-host validate, in the order they run: the library file and its
// exports, the object checks (object_checks.h), the panel checks (panel_checks.h) and the
// random sessions (random_sessions.h), these skipped for a plug-in whose HasGUI is false.
// Each is whole on its own: it loads the plug-in itself. They run inside the session engine,
// which alone touches the plug-in's objects and the host libraries' (engine/session_engine.h).
#pragma once

#include <vector>

#include "validate/check_list.h"

namespace ferrule_host {

const std::vector<NamedCheck>& CheckBodies();

}  // namespace ferrule_host
