/*
 * Starts the plug-in of a folder and holds its export-GUI interface, so that a caller can run
 * CreateGUI and see the raw status and out-pointers. Open must succeed first, because Create uses
 * the interface without testing it. Whatever Create receives stays with the probe until the
 * destructor, which unwinds in order: GUI parts, interface, object, and last the library, as a
 * member.
 */
#include "validate/export_probe.h"

#include <utility>

#include "validate/call_trail.h"

namespace ferrule_host {

std::unique_ptr<ExportProbe> ExportProbe::Open(const std::string& pluginDir, std::string* reason) {
  std::string error;
  std::unique_ptr<PluginLibrary> library = PluginLibrary::Load(pluginDir, &error);
  if (library == nullptr) {
    *reason = "the plug-in cannot be loaded: " + error;
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it. From here on, an early return
  // destroys a partly opened probe.
  std::unique_ptr<ExportProbe> probe(new ExportProbe(pluginDir, std::move(library)));
  NoteCall(std::string(kPluginStartupName) + "(&object)");
  probe->object_ = PluginObject::Start(probe->library_->Entry(), &error);
  NoteReturn(probe->object_ != nullptr ? "an object" : error);
  if (probe->object_ == nullptr) {
    *reason = "the plug-in cannot be started: " + error;
    return nullptr;
  }
  long status = 0;
  NoteCall(std::string(kPluginQueryInterfaceName) + "(object, \"" + kExportGUIInterfaceName +
           "\", &out)");
  probe->gui_ = probe->object_->Query<moXIExportGUI>(kExportGUIInterfaceName, &status);
  NoteReturn(std::to_string(status));
  if (!probe->gui_) {
    *reason = "\"moXIExportGUI\" is not found (status " + std::to_string(status) + ")";
    return nullptr;
  }
  return probe;
}

ExportProbe::ExportProbe(const std::string& pluginDir, std::unique_ptr<PluginLibrary> library)
    : resources_(pluginDir.c_str()), purse_(&resources_, nullptr), library_(std::move(library)) {}

ExportProbe::~ExportProbe() {
  NoteCall("SetPanel(null, null), the panels torn down, Release, sparPlugin_Shutdown");
  // Open can give up before the interface is found, so this also runs with gui_ empty. The plug-in
  // is told before its panels are destroyed.
  if (gui_) gui_->SetPanel(nullptr, nullptr);
  panels_.clear();
  stray_panels_.clear();
  stray_views_.clear();
  // Nothing of the plug-in may outlive its library.
  gui_.Reset();
  object_.reset();
  NoteReturn("done");
}

CreateOutcome ExportProbe::Create(const zRecord& settings, uint32_t flags) {
  // Sentinels that show whether the plug-in wrote each out-pointer.
  eView sentinelView(eViewKind::kGroup);
  eGlass sentinelPanel(purse_);
  eView* view = &sentinelView;
  eGlass* panel = &sentinelPanel;
  CreateOutcome outcome;
  outcome.status = TracedCall("CreateGUI(settings, flags " + std::to_string(flags) + ", ...)", [&] {
    return gui_->CreateGUI(settings, flags, phoenix_, purse_, nullptr, &view, &panel);
  });
  // A null that the plug-in writes counts as written, yet the outcome's view is null either way;
  // only the flag tells the two cases apart.
  outcome.viewWritten = view != &sentinelView;
  outcome.panelWritten = panel != &sentinelPanel;
  outcome.view = outcome.viewWritten ? view : nullptr;
  outcome.panel = outcome.panelWritten ? panel : nullptr;
  // Whatever came back belongs to the host now.
  if (outcome.view != nullptr && outcome.panel != nullptr) {
    panels_.emplace_back(std::unique_ptr<eGlass>(outcome.panel),
                         std::unique_ptr<eView>(outcome.view));
  } else if (outcome.panel != nullptr) {
    stray_panels_.emplace_back(outcome.panel);
  } else if (outcome.view != nullptr) {
    stray_views_.emplace_back(outcome.view);
  }
  return outcome;
}

}  // namespace ferrule_host
