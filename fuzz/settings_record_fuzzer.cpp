// Fuzz target: the bytes are an export settings record in the text form. A host pushes it
// into a new panel through the export-GUI interface (SetSettings) and reads the settings back
// (GetSettings), three rounds in a row: g1 = g(r), g2 = g(g1), g3 = g(g2).
//
// Checks, for every record that parses: each read-back record is well formed (two tracks
// appended, the right 'type' on each, only the keys of its type); its packetizer keys are
// exactly those of the tracks stored in the record pushed in; a record that already holds
// children gets the two tracks after them; and the round trips settle: g3 == g2, compared in
// the text form.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "loom/glass.h"
#include "loom/patois.h"
#include "loom/phoenix.h"
#include "loom/purse.h"
#include "loom/shown_glass.h"
#include "loom/view.h"
#include "plugin/entry_points.h"
#include "sdk/export_gui.h"
#include "sill/plugin_info.h"
#include "sill/record_text.h"
#include "sill/zxml.h"
#include "validate/built_record_check.h"

namespace {

// The plug-in object and its export-GUI interface for the whole run.
class ExportHost {
 public:
  ExportHost() {
    FuzzCheck(sparPlugin_Startup(&plugin_) == 0, "the plug-in starts");
    void* gui = nullptr;
    FuzzCheck(sparPlugin_QueryInterface(plugin_, kExportGUIInterfaceName, &gui) == 0,
              "the plug-in has the export-GUI interface");
    gui_ = static_cast<moXIExportGUI*>(gui);
  }
  ~ExportHost() {
    gui_->Release();
    sparPlugin_Shutdown(plugin_);
  }
  ExportHost(const ExportHost&) = delete;
  ExportHost& operator=(const ExportHost&) = delete;

  moXIExportGUI& Gui() { return *gui_; }
  ePurse& Purse() { return purse_; }
  ePhoenix& Phoenix() { return phoenix_; }

 private:
  sparXIPluginInfo* plugin_ = nullptr;
  moXIExportGUI* gui_ = nullptr;
  eResources resources_{FERRULE_SOURCE_DIR "/resources"};
  ePurse purse_{&resources_, nullptr};
  ePhoenix phoenix_;
};

ExportHost& TheHost() {
  static ExportHost host;
  return host;
}

// A panel made by CreateGUI and set up as a host does; torn down when it goes.
class PanelSession {
 public:
  PanelSession() {
    zRecord empty;
    zXML::SetTag(empty, "movie");
    eView* views = nullptr;
    eGlass* panel = nullptr;
    FuzzCheck(TheHost().Gui().CreateGUI(empty, kExportFlagPacketizerMode2 | kExportFlagAspectMode2,
                                        TheHost().Phoenix(), TheHost().Purse(), nullptr, &views,
                                        &panel) == kExportOk,
              "CreateGUI builds the panel");
    panel_.Show(std::unique_ptr<eGlass>(panel), std::unique_ptr<eView>(views));
  }
  // The plug-in lets go of the panel before the holder takes it down.
  ~PanelSession() { TheHost().Gui().SetPanel(nullptr, nullptr); }
  PanelSession(const PanelSession&) = delete;
  PanelSession& operator=(const PanelSession&) = delete;

  // g(record): SetSettings, then GetSettings into a fresh record.
  zRecord RoundTrip(const zRecord& record) {
    FuzzCheck(TheHost().Gui().SetSettings(record) == kExportOk, "SetSettings with a panel is 0");
    zRecord built;
    FuzzCheck(TheHost().Gui().GetSettings(built) == kExportOk, "GetSettings with a panel is 0");
    FuzzCheckNoProblem(BuiltRecordProblem(built, 0), "GetSettings gives a well-formed record");
    FuzzCheckNoProblem(PacketizerKeysProblem(record, built),
                       "the packetizer keys come from the stored tracks");
    return built;
  }

  // GetSettings into a copy of `record`: the tracks come after its children.
  void CheckAppendsTo(const zRecord& record) {
    zRecord filled(record);
    FuzzCheck(TheHost().Gui().GetSettings(filled) == kExportOk, "GetSettings with a panel is 0");
    FuzzCheckNoProblem(BuiltRecordProblem(filled, record.ChildCount()),
                       "GetSettings appends two tracks");
  }

 private:
  ShownGlass<> panel_;
};

std::string Text(const zRecord& record) {
  return zRecordText::Write(record).CString();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ePatois::Default()->SetText("lock_to_aspect_169", "Lock to 16:9");
  TheHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zRecord record;
  if (zXML::ParseText(reinterpret_cast<const char*>(data), size, record) != zXML::kOk) return 0;
  PanelSession session;
  const zRecord once = session.RoundTrip(record);
  session.CheckAppendsTo(record);
  const zRecord twice = session.RoundTrip(once);
  const zRecord thrice = session.RoundTrip(twice);
  FuzzCheckEqual(Text(twice), Text(thrice), "round trips settle: g(g(g(r))) == g(g(r))");
  return 0;
}
