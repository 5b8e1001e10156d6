// Session: the host's side of one plug-in session, as a host application runs it.
//
// Start: the plug-in library of the plug-in folder is loaded, sparPlugin_Startup makes the
// plug-in object, and its "moXIExportGUI" interface is looked up. The purse handed to the
// plug-in gives the plug-in folder (eResources) and runs modal dialogs (DialogStack).
//
// The panel: CreatePanel calls CreateGUI, attaches the views and calls AddHandlers. User
// edits and commands go to the active glass: the open dialog on top, else the panel. After
// every call into the plug-in the host acts on closes the glasses triggered: a closed dialog
// answers its requester and is destroyed, a closed panel is torn down.
//
// End: the destructor tears everything down, releases the interface, calls
// sparPlugin_Shutdown and unloads the library.
//
// Single-threaded: the host's UI thread only. The string table (ePatois) must be loaded
// before the first panel is made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "loader/plugin_library.h"
#include "loom/glass.h"
#include "loom/phoenix.h"
#include "loom/purse.h"
#include "loom/shown_glass.h"
#include "loom/view.h"
#include "sdk/export_gui.h"
#include "session/dialog_stack.h"
#include "session/user_edits.h"
#include "sill/interface_ref.h"
#include "sill/zrecord.h"

namespace ferrule_host {

class Session {
 public:
  // Loads and starts the plug-in of `pluginDir`. Null and a message in `error` when the
  // library cannot be loaded or started or has no export-GUI interface. No panel yet.
  static std::unique_ptr<Session> Open(const std::string& pluginDir, std::string* error);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The host's settings record, which CreatePanel hands to CreateGUI: at first a "movie"
  // record without tracks; replaced by SetHostSettings (a copy), AdoptHostSettings (the
  // record itself, which the session then owns; null is refused and keeps the earlier one)
  // and ApplySettings.
  const zRecord& HostSettings() const { return *settings_; }
  void SetHostSettings(const zRecord& settings) { *settings_ = settings; }
  void AdoptHostSettings(std::unique_ptr<zRecord> settings);

  // CreateGUI with the host's settings record and `flags`; the status. On success the
  // earlier panel, if any, is torn down, and the new one is set up (views attached,
  // AddHandlers). On failure the earlier panel stays.
  long CreatePanel(uint32_t flags);
  // Tears the panel down: its dialogs dismissed unanswered, SetPanel(null), RemoveHandlers,
  // views and panel destroyed. Nothing happens without a panel.
  void ClosePanel();

  eGlass* Panel() const { return panel_.Get(); }
  // The open dialog on top, else the panel, else null.
  eGlass* ActiveGlass() const;
  size_t OpenDialogCount() const { return dialogs_.Count(); }

  // GetSettings into `settings`; the status.
  long GetSettings(zRecord& settings);
  // The host's settings record becomes `settings`, then SetSettings; the status.
  long ApplySettings(const zRecord& settings);
  // The same with the record itself, which the session then owns instead of a copy of it;
  // null applies the record held.
  long ApplySettings(std::unique_ptr<zRecord> settings);

  // User edits of the active glass's controls (user_edits.h). A control's command goes on
  // to the active glass's HandleCommand.
  EditResult Type(const std::string& view, const std::string& text);
  EditResult Choose(const std::string& view, int32_t index);
  EditResult Slide(const std::string& view, float value);
  EditResult Click(const std::string& view);
  EditResult SetProperty(const std::string& view, const std::string& key,
                         const std::string& literal);
  // The active glass's HandleCommand(command); false without a glass.
  bool SendCommand(const std::string& command);

 private:
  Session(std::unique_ptr<PluginLibrary> library, std::unique_ptr<PluginObject> plugin,
          InterfaceRef<moXIExportGUI> gui, const std::string& pluginDir);
  // Tears down the glasses that triggered their close.
  void Settle();
  template <class Edit>
  EditResult EditActive(const std::string& view, Edit edit);

  std::unique_ptr<PluginLibrary> library_;
  std::unique_ptr<PluginObject> plugin_;
  InterfaceRef<moXIExportGUI> gui_;
  eResources resources_;
  DialogStack dialogs_;
  ePurse purse_;
  ePhoenix phoenix_;
  std::unique_ptr<zRecord> settings_;  // never null
  ShownGlass<> panel_;
};

}  // namespace ferrule_host
