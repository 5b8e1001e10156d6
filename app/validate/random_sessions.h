// The random user sessions of ferrule-host validate.
#pragma once

#include "validate/check_result.h"

namespace ferrule_host {

// context.iterations sessions, session i from the seed context.seed + i: a panel made with
// random flags, then random script actions on the active glass (typing, choosing, sliding,
// clicking, setting properties with any values, commands, dialogs opened and closed, records
// applied, panels closed and re-made) on the views the panel has. The records applied and the
// rule for those read back come from a fresh panel (panel_record_rule.h): movies for the
// ferrule panel, else records of the fresh record's tag and keys. After every action the
// record read back must be well formed (or -3032 without a panel), and for the ferrule panel,
// right after a record is applied, its packetizer keys must be the record's. A failure names the
// seed and prints the session as a script. Skipped when context.iterations is 0: no record was
// read, so nothing could pass.
CheckResult CheckRandomSessions(const ValidateContext& context);

}  // namespace ferrule_host
