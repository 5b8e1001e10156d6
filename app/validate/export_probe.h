// ExportProbe: a plug-in object and its export-GUI interface, driven directly as a host does,
// for the checks that look at the raw statuses and out-pointers.
//
// The purse gives the probe's plug-in folder and runs no modal dialogs. Each panel that
// CreateGUI makes is set up (views attached, AddHandlers) and kept; when the probe goes it
// tells the plug-in (SetPanel null), tears the panels down (RemoveHandlers, views and panels
// destroyed), releases the interface and shuts the object down.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "loader/plugin_library.h"
#include "loom/glass.h"
#include "loom/phoenix.h"
#include "loom/purse.h"
#include "loom/shown_glass.h"
#include "loom/view.h"
#include "sdk/export_gui.h"
#include "sill/interface_ref.h"
#include "sill/zrecord.h"

namespace ferrule_host {

// What one CreateGUI gave back.
struct CreateOutcome {
  long status = 0;
  eView* view = nullptr;      // the root view; kept by the probe until it goes
  eGlass* panel = nullptr;    // the panel; the same, and on screen when both came back
  bool viewWritten = false;   // *viewOut was written
  bool panelWritten = false;  // *panelOut was written
};

class ExportProbe {
 public:
  // The plug-in of `pluginDir` started. Null and the reason in `reason` when it cannot be.
  static std::unique_ptr<ExportProbe> Open(const std::string& pluginDir, std::string* reason);
  ~ExportProbe();
  ExportProbe(const ExportProbe&) = delete;
  ExportProbe& operator=(const ExportProbe&) = delete;

  moXIExportGUI& Gui() const { return *gui_.get(); }
  CreateOutcome Create(const zRecord& settings, uint32_t flags);

 private:
  ExportProbe(const std::string& pluginDir, std::unique_ptr<PluginLibrary> library);

  eResources resources_;
  ePurse purse_;
  ePhoenix phoenix_;
  std::unique_ptr<PluginLibrary> library_;
  std::unique_ptr<PluginObject> object_;
  InterfaceRef<moXIExportGUI> gui_;
  std::vector<ShownGlass<>> panels_;
  // Half a result (a view without a panel, or a panel without views): never shown, but kept
  // until the probe goes, since the plug-in may still point at it.
  std::vector<std::unique_ptr<eGlass>> stray_panels_;
  std::vector<std::unique_ptr<eView>> stray_views_;
};

}  // namespace ferrule_host
