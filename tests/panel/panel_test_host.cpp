/*
 * Plays the host program for the panel tests: it builds views from a GUI description, shows a
 * QTExportGlass over them, and imitates the user by writing values into views under the write
 * lock. When the panel asks for a modal dialog, the host keeps it open and returns at once. The
 * test then sends it commands until one triggers its close, and the result goes back to the glass
 * that asked. The free functions at the end make movie and track records and turn records and
 * menus into text that tests can compare.
 */
#include "panel_test_host.h"

#include <gtest/gtest.h>

#include <string>

#include "control_readers.h"
#include "loom/glass_locks.h"
#include "loom/patois.h"
#include "loom/popup_access.h"
#include "panel/bit_rate_menu.h"
#include "panel/gui_description.h"
#include "sill/fourcc.h"
#include "sill/record_text.h"
#include "sill/zxml.h"

QueuedModalHost::~QueuedModalHost() {
  Discard();
}

long QueuedModalHost::RunModal(eGlass& requester, int32_t requestId, const char*, const char*,
                               eDialogGlass* dialog, const zRecord& gui) {
  // Owns the dialog before the first check, so both refusals below delete it. Only one dialog can
  // be open, and the request is stored only after its views are built, so a refused request leaves
  // the current state alone.
  std::unique_ptr<eDialogGlass> owned(dialog);
  if (dialog_) return -1;
  ePhoenix phoenix;
  eView* views = nullptr;
  if (phoenix.NewGUIFromXMLRecord(owned->Purse(), gui, &views) != 0) return -1;
  requester_ = &requester;
  request_id_ = requestId;
  dialog_.Show(std::move(owned), std::unique_ptr<eView>(views));
  return 0;
}

bool QueuedModalHost::SendToDialog(const char* command) {
  if (!dialog_) return false;
  bool handled = dialog_->HandleCommand(command);
  if (dialog_->CloseTriggered()) {
    // The order matters: the result is built while the dialog exists and delivered while
    // requester_ is set, since Discard ends both. That is also why handled is saved beforehand.
    std::unique_ptr<zRecord> result(dialog_->BuildResultRecord());
    requester_->WindowModalCustom_Response(request_id_, *result);
    Discard();
  }
  return handled;
}

void QueuedModalHost::Discard() {
  dialog_.Close();
  requester_ = nullptr;
}

PanelTestHost::PanelTestHost(const zRecord& settings, const PanelOptions& options)
    : resources_(options.guiFolder.c_str()), purse_(&resources_, &modal_) {
  // Set before the panel is made, so the text is there when the panel looks it up.
  ePatois::Default()->SetText("lock_to_aspect_169", "Lock to 16:9");
  std::unique_ptr<eView> views(BuildGUI(phoenix_, purse_, zString(options.guiFile.c_str())));
  if (views == nullptr) {
    ADD_FAILURE() << "cannot build " << options.guiFile;
    views = std::make_unique<eView>(eViewKind::kLabel);  // keeps the panel usable
  }
  panel_.Show(
      std::make_unique<QTExportGlass>(purse_, settings, options.packetizerMode, options.aspectMode),
      std::move(views), options.addHandlers);
}

// The dialog goes first, as a host closes a modal dialog before its panel.
PanelTestHost::~PanelTestHost() {
  modal_.Discard();
}

eView* PanelTestHost::View(const char* name) {
  ScopedReadLock lock(*panel_);
  return panel_->ViewFindByName(name);
}

eView& PanelTestHost::RequireView(const char* name) {
  eView* view = View(name);
  if (view == nullptr) {
    ADD_FAILURE() << "no view " << name;
    static eView missing(eViewKind::kLabel);
    return missing;
  }
  return *view;
}

// RequireView takes the read lock while the write lock is already held, so the two have to nest
// within one thread. The same goes for the three methods below.
void PanelTestHost::Type(const char* name, const char* text) {
  ScopedWriteLock lock(*panel_);
  RequireView(name).SetCString(FourCC("text"), text, kChangeOrdinary);
}

// The index counts from 0, so 0 chooses the first item.
void PanelTestHost::Choose(const char* name, int32_t index) {
  ScopedWriteLock lock(*panel_);
  RequireView(name).SetInt32(FourCC("sele"), index, kChangeOrdinary);
}

void PanelTestHost::Slide(const char* name, float value) {
  ScopedWriteLock lock(*panel_);
  RequireView(name).SetFloat(FourCC("valu"), value, kChangeOrdinary);
}

void PanelTestHost::Check(const char* name, int32_t value) {
  ScopedWriteLock lock(*panel_);
  RequireView(name).SetInt32(FourCC("valu"), value, kChangeOrdinary);
}

zRecord PanelTestHost::BuiltSettings() {
  zRecord movie;
  panel_->BuildSettings(movie);
  return movie;
}

zRecord MakeTrack(uint32_t mediaType) {
  zRecord track;
  zXML::SetTag(track, "track");
  track.SetInt32(FourCC("type"), int32_t(mediaType), kChangeOrdinary);
  return track;
}

// Copies the tracks, and puts video before audio, so the first child is the video track whenever
// there is one. A null track is left out; two nulls give a movie without tracks.
zRecord MakeMovie(const zRecord* video, const zRecord* audio) {
  zRecord movie;
  zXML::SetTag(movie, "movie");
  movie.SetCString("format", "QuickTime", kChangeOrdinary);
  if (video != nullptr) movie.AddChild(new zRecord(*video), zRecord::kAppend);
  if (audio != nullptr) movie.AddChild(new zRecord(*audio), zRecord::kAppend);
  return movie;
}

// Lists only the record's own variables, as name=value with single blanks between them, and does
// not visit its children.
std::string Variables(const zRecord& record) {
  std::string text;
  for (size_t i = 0; i < record.VariableCount(); ++i) {
    if (i != 0) text += ' ';
    text += record.VariableName(i);
    text += '=';
    text += zRecordText::FormatValue(record, i).CString();
  }
  return text;
}

std::string Text(const zRecord& record) {
  return zRecordText::Write(record).CString();
}

namespace {

// The selection is part of the text, so two menus with equal items but different selections
// compare as different.
std::string MenuText(const zRecord& menu, int32_t selection) {
  std::string text;
  for (const zRecord* item = menu.FirstChild(); item != nullptr; item = item->NextSibling()) {
    text += Text(*item);
  }
  return text + "sele=" + std::to_string(selection);
}

}  // namespace

// Returns "" only when there is no such popup: even an empty menu gives "sele=" and a number.
std::string BitRateMenuShown(QTExportGlass& panel) {
  ScopedReadLock lock(panel);
  eView* view = panel.ViewFindByName("config_mp4_bit_rate");
  PopupAccess popup(view);
  if (!popup) return "";
  return MenuText(popup->Menu(), view->AsInt32(FourCC("sele"), -1));
}

// Builds the menu afresh from the channels and sample rate the panel shows now. The text has the
// same form as BitRateMenuShown, so a test can compare the two directly.
std::string BitRateMenuRebuilt(QTExportGlass& panel, uint32_t bitRate) {
  ScopedReadLock lock(panel);
  zRecord menu;
  const int32_t selection =
      BuildBitRateMenu(menu, ReadChannels(panel), ReadSampleRate(panel), bitRate);
  return MenuText(menu, selection);
}
