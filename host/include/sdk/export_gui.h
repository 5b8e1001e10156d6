// moXIExportGUI: the export-GUI interface through which a host's export pipeline shows a
// plug-in's settings panel and moves export settings records into and out of it.
//
// Threading: the interface takes no lock of its own; GetSettings may run on another thread
// than the UI's (the panel guards its views with its glass locks). Tags as in loom/glass.h.
// Reference counting and lookup are xIUnknown's (slots 1 to 4).
#pragma once

#include <cstdint>

#include "loom/glass.h"
#include "loom/phoenix.h"
#include "loom/purse.h"
#include "loom/view.h"
#include "sill/unknown.h"
#include "sill/zrecord.h"

// The name to look the interface up by (sparPlugin_QueryInterface); a static string.
constexpr const char* kExportGUIInterfaceName = "moXIExportGUI";

// Creation flags of CreateGUI.
constexpr uint32_t kExportFlagPacketizerMode2 = 0x4;  // keep the packetizer controls
constexpr uint32_t kExportFlagAspectMode2 = 0x8;      // lock to 16:9 instead of 4:3

// Statuses.
constexpr long kExportOk = 0;
constexpr long kExportNoPanel = -3032;
constexpr long kExportNoGUI = -3033;

class moXIExportGUI : public xIUnknown {
 public:
  // Slot 5: true, whatever the state.
  // [thread-safe]
  virtual bool HasGUI() = 0;
  // Slot 6: the panel that GetSettings and SetSettings talk to from now on: one that
  // CreateGUI made, or null (say so before destroying the panel). Not owned: the host's.
  // The first argument is not read.
  // [main-thread]
  virtual void SetPanel(void* ignored, eGlass* panel) = 0;
  // Slot 7: builds the panel's views and the panel from `settings` (read only, the caller's)
  // and `flags`, and makes the panel the current one. The root view goes to *viewOut (null on
  // failure), the panel to *panelOut; both then belong to the host, which attaches the views
  // and calls the panel's AddHandlers. kExportNoGUI, no panel made and the current one kept,
  // when the views cannot be built or an out pointer is null. `phoenix` and `purse` are the
  // host's; the purse must outlive the panel.
  // [main-thread]
  virtual long CreateGUI(const zRecord& settings, uint32_t flags, ePhoenix& phoenix, ePurse& purse,
                         void* ignored, eView** viewOut, eGlass** panelOut) = 0;
  // Slot 8: fills `settings` (the caller's) from the panel's controls; the panel takes its
  // read lock. kExportNoPanel, `settings` untouched, without a panel.
  // [thread-safe]
  virtual long GetSettings(zRecord& settings) = 0;
  // Slot 9: shows `settings` (read only, the caller's) in the panel; the panel takes its
  // write lock for the refresh. kExportNoPanel without a panel.
  // [main-thread]
  virtual long SetSettings(const zRecord& settings) = 0;
};
