// Fuzz target: the bytes are the panel's GUI description "ferrule.xml" in a plug-in folder.
// They go the panel's whole GUI path: LoadGUIDescription, DropRemovedElements, the host's
// view builder and, when views come out, a panel in both pairs of modes shown over them
// (ShownGlass: AddHandlers), refreshed, built into a record (BuildSettings), sent every
// command and the edits that run its view handlers, built again and closed (RemoveHandlers).
//
// Checks: the file reads as the same record as the bytes parsed in memory; no element below
// the document element is marked "win" after DropRemovedElements; the builder gives a view
// exactly when it succeeds; every record the panel builds is well formed and carries the
// packetizer keys of the panel's stored tracks only.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "loom/glass_locks.h"
#include "loom/patois.h"
#include "loom/phoenix.h"
#include "loom/purse.h"
#include "loom/shown_glass.h"
#include "loom/view.h"
#include "panel/export_glass.h"
#include "panel/gui_description.h"
#include "sill/fourcc.h"
#include "sill/record_text.h"
#include "sill/zxml.h"
#include "validate/built_record_check.h"
#include "validate/scratch_folder.h"

namespace {

constexpr const char* kPanelFile = "ferrule.xml";
constexpr const char* kDialogFile = "ferrule_packetizer.xml";

// The panel's settings: both tracks, with packetizer keys, and values other than the
// defaults, so that the refresh writes something into every control.
constexpr const char kSettingsText[] =
    "<movie format=\"QuickTime\">"
    "<track type=\"'vido'\" mena=\"true\" mcon=\"H.264\" mwid=\"640\" mhei=\"480\" "
    "mfps=\"29.97\" qt_quality=\"768\" mpro=\"'high'\" qt_lock_ar=\"true\" "
    "qt_kfe_enabled=\"true\" qt_kfe=\"30\" qt_ldr_enabled=\"true\" qt_limitdr=\"500\" "
    "qt_hard_limit=\"true\" qt_packetizer_4cc=\"'rtp '\" qt_max_packet_size=\"1438\"/>"
    "<track type=\"'audo'\" mena=\"true\" mcon=\"MPEG 4 Low Complexity AAC\" mbps=\"8\" "
    "mcha=\"1\" mtbr=\"64\" qt_packetizer_4cc=\"'rtp '\"/>"
    "</movie>";

const char* const kCommands[] = {
    "cmd_qt_limit_dr", "cmd_audio_packetizer", "cmd_video_packetizer", "cmd_qt_kf_every",
    "cmd_qt_width",    "cmd_qt_height",        "cmd_qt_audio_enabled", "cmd_qt_video_enabled",
    "cmd_cancel",      "CMD_CANCEL",
};

struct Host {
  ferrule_host::ScratchFolder folder;  // the plug-in folder
  eResources resources{folder.Path().c_str()};
  ePurse purse{&resources, nullptr};  // no modal host: a packetizer request is refused
  ePhoenix phoenix;
  zRecord settings;
};

Host* TheHost() {
  static Host host;
  return &host;
}

bool IsMarkedWin(const zRecord& record) {
  const char* mark = record.AsCString(FourCC("rmOS"), nullptr, nullptr);
  return mark != nullptr && std::strcmp(mark, "win") == 0;
}

void CheckNoWinBelow(const zRecord& root) {
  std::vector<const zRecord*> pending{&root};
  while (!pending.empty()) {
    const zRecord* record = pending.back();
    pending.pop_back();
    for (const zRecord* child = record->FirstChild(); child != nullptr;
         child = child->NextSibling()) {
      FuzzCheck(!IsMarkedWin(*child), "no element below the top is marked win");
      pending.push_back(child);
    }
  }
}

void BuildAndCheck(QTExportGlass& panel) {
  zRecord movie;
  panel.BuildSettings(movie);
  FuzzCheckNoProblem(BuiltRecordProblem(movie, 0), "the panel builds a well-formed record");
  FuzzCheckNoProblem(PacketizerKeysProblem(panel.Settings(), movie),
                     "the packetizer keys come from the stored tracks");
}

// What a user does to the four views that carry the panel's handlers, as ordinary changes.
void EditWatchedViews(QTExportGlass& panel) {
  ScopedWriteLock lock(panel);
  for (const char* name : {"video_compressor_popup", "audio_compressor_popup"}) {
    if (eView* view = panel.ViewFindByName(name)) {
      view->SetInt32(FourCC("sele"), 0, kChangeOrdinary);
    }
  }
  if (eView* box = panel.ViewFindByName("lock_aspect")) {
    box->SetInt32(FourCC("valu"), 1, kChangeOrdinary);
  }
  for (const char* name : {"video_width", "video_height"}) {
    if (eView* view = panel.ViewFindByName(name)) {
      view->SetCString(FourCC("text"), "481", kChangeOrdinary);
    }
  }
}

void DrivePanel(std::unique_ptr<eView> views, int32_t packetizerMode, int32_t aspectMode) {
  Host& host = *TheHost();
  ShownGlass<QTExportGlass> shown(
      std::make_unique<QTExportGlass>(host.purse, host.settings, packetizerMode, aspectMode),
      std::move(views));
  QTExportGlass& panel = *shown;
  panel.RefreshControls();
  BuildAndCheck(panel);
  for (const char* command : kCommands) panel.HandleCommand(command);
  EditWatchedViews(panel);
  BuildAndCheck(panel);
}

std::unique_ptr<eView> BuildViews(const zRecord& gui) {
  eView* view = nullptr;
  const long status = TheHost()->phoenix.NewGUIFromXMLRecord(TheHost()->purse, gui, &view);
  FuzzCheck((status == ePhoenix::kOk) == (view != nullptr), "the builder gives a view on success");
  return std::unique_ptr<eView>(view);
}

void CheckReadsAsInMemory(const zRecord* fromFile, const uint8_t* data, size_t size) {
  zRecord inMemory;
  const bool parsed = zXML::ParseText(reinterpret_cast<const char*>(data), size, inMemory) == 0;
  FuzzCheck(parsed == (fromFile != nullptr), "the file parses exactly when the bytes do");
  if (parsed) {
    FuzzCheckEqual(zRecordText::Write(inMemory).CString(), zRecordText::Write(*fromFile).CString(),
                   "the file reads as the bytes parse");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const ferrule_host::ScratchFolder& folder = TheHost()->folder;
  FuzzCheck(!folder.Path().empty(), "a temporary folder can be made");
  const std::filesystem::path resources = std::filesystem::path(FERRULE_SOURCE_DIR) / "resources";
  std::filesystem::copy_file(resources / kDialogFile,
                             std::filesystem::u8path(folder.File(kDialogFile)),
                             std::filesystem::copy_options::overwrite_existing);
  ePatois::Default()->SetText("lock_to_aspect_169", "Lock to 16:9");
  FuzzCheck(zXML::ParseText(kSettingsText, sizeof kSettingsText - 1, TheHost()->settings) == 0,
            "the panel's settings parse");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ferrule_host::ScratchFolder& folder = TheHost()->folder;
  FuzzCheck(folder.Write(kPanelFile, data, size), "the GUI description can be written");
  std::unique_ptr<zRecord> gui(
      LoadGUIDescription(zString(folder.Path().c_str()), zString(kPanelFile)));
  CheckReadsAsInMemory(gui.get(), data, size);
  if (gui == nullptr) return 0;
  DropRemovedElements(*gui);
  CheckNoWinBelow(*gui);
  std::unique_ptr<eView> first = BuildViews(*gui);
  if (first == nullptr) return 0;
  std::unique_ptr<eView> second = BuildViews(*gui);
  gui.reset();
  DrivePanel(std::move(first), 1, 1);
  DrivePanel(std::move(second), 2, 2);
  return 0;
}
