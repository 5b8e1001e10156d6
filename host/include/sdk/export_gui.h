// moXIExportGUI: the export-GUI interface through which a host's export pipeline shows a
// plug-in's settings panel and moves export settings records into and out of it.
//
// Threading: the interface takes no lock of its own; GetSettings may run on another thread
// than the UI's (the panel guards its views with its glass locks).
#pragma once

#include <cstdint>

#include "loom/glass.h"
#include "loom/phoenix.h"
#include "loom/purse.h"
#include "loom/view.h"
#include "sill/unknown.h"
#include "sill/zrecord.h"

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
  // Slot 5: true.
  virtual bool HasGUI() = 0;
  // Slot 6: the panel that GetSettings and SetSettings talk to from now on: one that
  // CreateGUI made, or null. The first argument is not read.
  virtual void SetPanel(void* ignored, eGlass* panel) = 0;
  // Slot 7: builds the panel's views and the panel. The root view goes to *viewOut (null on
  // failure), the panel to *panelOut; both then belong to the host, which attaches the views
  // and calls the panel's AddHandlers. kExportNoGUI when the views cannot be built.
  virtual long CreateGUI(const zRecord& settings, uint32_t flags, ePhoenix& phoenix, ePurse& purse,
                         void* ignored, eView** viewOut, eGlass** panelOut) = 0;
  // Slot 8: fills `settings` from the panel's controls; kExportNoPanel without a panel.
  virtual long GetSettings(zRecord& settings) = 0;
  // Slot 9: shows `settings` in the panel; kExportNoPanel without a panel.
  virtual long SetSettings(const zRecord& settings) = 0;
};
