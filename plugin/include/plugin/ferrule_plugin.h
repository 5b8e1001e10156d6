// ferrule: the plug-in object. One object answers three interfaces that share one reference
// count and one lookup: the information interface (primary; the object's own address), the
// counting base xCUnknown, and the export-GUI interface "moXIExportGUI".
//
// Lifetime: made with a count of 1 by sparPlugin_Startup; destroyed by xCUnknown's
// Concrete_Release when the count reaches 0, never deleted by the plug-in's own code.
// The object never owns the panel it talks to: the host does. No lock, no static state.
#pragma once

#include <cstdint>

#include "panel/export_glass.h"
#include "sdk/export_gui.h"
#include "sill/plugin_info.h"
#include "sill/unknown.h"

class ferrule : public sparXIPluginInfo, public xCUnknown, public moXIExportGUI {
 public:
  ferrule() = default;
  // Tears down the export-GUI part, then xCUnknown, then the information part. The panel is
  // not followed.
  ~ferrule() override;

  // --- shared by the information and export-GUI parts: forwarded to xCUnknown ------------
  long QueryInterface(const char* name, void** out) override;
  long AddRef() override;
  long Release() override;

  // --- information interface -------------------------------------------------------------
  // "Name", "Author", "Copyright" into each pointer given; 0.
  long GetInfo(const char** name, const char** author, const char** copyright) override;
  // "Version", 666, 667, 668 into each pointer given; 0.
  long GetVersion(const char** version, int32_t* first, int32_t* second, int32_t* third) override;

  // --- xCUnknown: the lookup ---------------------------------------------------------------
  // The information interface's XID gives the primary interface, "moXIExportGUI" the
  // export-GUI part, each through GetInterface (one more reference); any other name the
  // base's answer.
  long Concrete_QueryInterface(const char* name, void** out) override;

  // --- export-GUI interface ----------------------------------------------------------------
  bool HasGUI() override;
  // Only a QTExportGlass is taken as the panel; any other glass counts as null, since
  // GetSettings and SetSettings call panel operations on it.
  void SetPanel(void* ignored, eGlass* panel) override;
  // Null viewOut or panelOut: kExportNoGUI before anything is built, so nothing leaks.
  long CreateGUI(const zRecord& settings, uint32_t flags, ePhoenix& phoenix, ePurse& purse,
                 void* ignored, eView** viewOut, eGlass** panelOut) override;
  long GetSettings(zRecord& settings) override;
  long SetSettings(const zRecord& settings) override;

 private:
  QTExportGlass* panel_ = nullptr;
};
