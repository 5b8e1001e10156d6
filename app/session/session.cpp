/*
 * Keeps one plug-in session going: it loads the plug-in in stages, passes calls on to its GUI
 * interface and owns the panel and the settings record. Edits and commands go to the top dialog,
 * or else the panel, and once a glass has handled one, Settle tears down whatever asked to close.
 * Leaving that to the end keeps the glass alive while its own code is still running.
 */
#include "session/session.h"

#include <utility>

#include "sill/zxml.h"

namespace ferrule_host {

std::unique_ptr<Session> Session::Open(const std::string& pluginDir, std::string* error) {
  // Each stage is held by a local, so an early return undoes the earlier ones in reverse: the
  // plug-in object goes before the library that made it.
  std::unique_ptr<PluginLibrary> library = PluginLibrary::Load(pluginDir, error);
  if (library == nullptr) return nullptr;
  std::unique_ptr<PluginObject> plugin = PluginObject::Start(library->Entry(), error);
  if (plugin == nullptr) return nullptr;
  long status = 0;
  InterfaceRef<moXIExportGUI> gui = plugin->Query<moXIExportGUI>(kExportGUIInterfaceName, &status);
  if (!gui) {
    if (error != nullptr) {
      *error = std::string("the plug-in has no ") + kExportGUIInterfaceName +
               " interface (status " + std::to_string(status) + ")";
    }
    return nullptr;
  }
  return std::unique_ptr<Session>(
      new Session(std::move(library), std::move(plugin), std::move(gui), pluginDir));
}

// Members are built in the order the class declares them, not the order of this list; resources_
// and dialogs_ must stay declared before purse_, which is given their addresses.
Session::Session(std::unique_ptr<PluginLibrary> library, std::unique_ptr<PluginObject> plugin,
                 InterfaceRef<moXIExportGUI> gui, const std::string& pluginDir)
    : library_(std::move(library)),
      plugin_(std::move(plugin)),
      gui_(std::move(gui)),
      resources_(pluginDir.c_str()),
      purse_(&resources_, &dialogs_),
      settings_(std::make_unique<zRecord>()) {
  zXML::SetTag(*settings_, "movie");
}

Session::~Session() {
  ClosePanel();
  // In this order: nothing of the plug-in may outlive its library.
  gui_.Reset();
  plugin_.reset();
  library_.reset();
}

long Session::CreatePanel(uint32_t flags) {
  eView* views = nullptr;
  eGlass* panel = nullptr;
  const long status = gui_->CreateGUI(*settings_, flags, phoenix_, purse_, nullptr, &views, &panel);
  // Whatever came back belongs to the host now.
  std::unique_ptr<eView> newViews(views);
  std::unique_ptr<eGlass> newPanel(panel);
  if (status != kExportOk) return status;
  if (newViews == nullptr || newPanel == nullptr) {
    // A success without views or panel: keep talking to the earlier panel.
    gui_->SetPanel(nullptr, panel_.Get());
    return kExportNoGUI;
  }
  dialogs_.DismissAll();
  panel_.Show(std::move(newPanel), std::move(newViews));
  // A panel that asked to close while it was being set up is torn down here, so Panel() can be
  // null although the status is kExportOk.
  Settle();
  return kExportOk;
}

void Session::ClosePanel() {
  dialogs_.DismissAll();
  if (!panel_) return;
  // The plug-in lets go of the panel before it goes.
  gui_->SetPanel(nullptr, nullptr);
  panel_.Close();
}

eGlass* Session::ActiveGlass() const {
  eGlass* dialog = dialogs_.Top();
  return dialog != nullptr ? dialog : panel_.Get();
}

long Session::GetSettings(zRecord& settings) {
  const long status = gui_->GetSettings(settings);
  Settle();
  return status;
}

void Session::AdoptHostSettings(std::unique_ptr<zRecord> settings) {
  // Ignoring null keeps settings_ non-null, as the code that dereferences it expects. Otherwise
  // the earlier record is destroyed, and references taken from HostSettings() end with it.
  if (settings != nullptr) settings_ = std::move(settings);
}

long Session::ApplySettings(const zRecord& settings) {
  return ApplySettings(std::make_unique<zRecord>(settings));
}

long Session::ApplySettings(std::unique_ptr<zRecord> settings) {
  AdoptHostSettings(std::move(settings));
  // The record has already been replaced, so it stays the host's even when this status is a
  // failure, and the next CreatePanel hands it over.
  const long status = gui_->SetSettings(*settings_);
  Settle();
  return status;
}

template <class Edit>
EditResult Session::EditActive(const std::string& view, Edit edit) {
  eGlass* glass = ActiveGlass();
  if (glass == nullptr) return EditResult{MissingViewError(view, {}), ""};
  // The edit functions release the glass's write lock before they return, so HandleCommand below
  // runs without it.
  EditResult result = edit(*glass);
  // The control's command goes to the glass it belongs to, before any close is acted on.
  if (result.ok() && !result.command.empty()) glass->HandleCommand(result.command.c_str());
  Settle();
  return result;
}

EditResult Session::Type(const std::string& view, const std::string& text) {
  return EditActive(view, [&](eGlass& glass) { return TypeText(glass, view, text); });
}

EditResult Session::Choose(const std::string& view, int32_t index) {
  return EditActive(view, [&](eGlass& glass) { return ChooseItem(glass, view, index); });
}

EditResult Session::Slide(const std::string& view, float value) {
  return EditActive(view, [&](eGlass& glass) { return SlideTo(glass, view, value); });
}

EditResult Session::Click(const std::string& view) {
  // The qualified name is needed: a plain Click would find this member, which hides the free
  // function.
  return EditActive(view, [&](eGlass& glass) { return ferrule_host::Click(glass, view); });
}

EditResult Session::SetProperty(const std::string& view, const std::string& key,
                                const std::string& literal) {
  return EditActive(
      view, [&](eGlass& glass) { return ferrule_host::SetProperty(glass, view, key, literal); });
}

bool Session::SendCommand(const std::string& command) {
  eGlass* glass = ActiveGlass();
  if (glass == nullptr) return false;
  const bool handled = glass->HandleCommand(command.c_str());
  Settle();
  return handled;
}

void Session::Settle() {
  // Dialogs come first because a closing dialog answers its requester; if that answer makes the
  // panel ask to close, the next line sees it in the same pass.
  dialogs_.FinishClosed();
  if (panel_ && panel_->CloseTriggered()) ClosePanel();
}

}  // namespace ferrule_host
