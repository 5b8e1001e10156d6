// The checks of the export-GUI interface and the panels it makes. The records a panel reads
// back are judged by its PanelRecordRule (panel_record_rule.h): the ferrule panel's movie
// record, or the tag and keys of the record a fresh panel of another plug-in gives; the
// ferrule panel's own expectations apply only to a panel with the view "lock_aspect", and a
// passed check of another panel says what it left out.
#pragma once

#include "validate/check_result.h"

namespace ferrule_host {

// CreateGUI with the flags 0, 0x4, 0x8 and 0xC gives status 0, a view and a panel that reads
// back a well-formed record; the ferrule panel besides in the modes the flags ask for (the
// packetizer controls kept with 0x4, the aspect lock at 16:9 with 0x8).
CheckResult CheckCreateGuiFlags(const ValidateContext& context);
// In a copy of the folder without "ferrule.xml", CreateGUI gives -3033 and a null view,
// leaves the panel out-pointer alone, and no panel answers GetSettings.
CheckResult CheckMissingDescription(const ValidateContext& context);
// In a copy of the folder whose "ferrule.xml" is empty, truncated, binary, not a GUI or
// one the builder rejects, CreateGUI gives -3033 the same way and the earlier panel still
// answers GetSettings.
CheckResult CheckBrokenDescription(const ValidateContext& context);
// GetSettings and SetSettings give -3032 before any panel and after SetPanel(null), and
// leave the host's record alone; HasGUI is true throughout.
CheckResult CheckNoPanel(const ValidateContext& context);
// With g(r) the record GetSettings gives after SetSettings(r): every g is well formed (for the
// ferrule panel with the packetizer keys of r's tracks), g(g(r)) == g(r) for records the
// controls can show, and g(g(g(r))) == g(g(r)) for any record. The records: movies for the
// ferrule panel; else the fresh panel's record, its tag alone, and its keys with values of
// other types and at the limits.
CheckResult CheckRoundTrips(const ValidateContext& context);

}  // namespace ferrule_host
