#include "tests/panel/panel_test_host.h"

#include <gtest/gtest.h>

#include "loom/glass_locks.h"
#include "loom/patois.h"
#include "plugin/gui_description.h"
#include "sill/fourcc.h"
#include "sill/record_text.h"
#include "sill/zxml.h"

QueuedModalHost::~QueuedModalHost() {
  Discard();
}

long QueuedModalHost::RunModal(eGlass& requester, int32_t requestId, const char*, const char*,
                               eDialogGlass* dialog, const zRecord& gui) {
  if (dialog_ != nullptr) {
    delete dialog;
    return -1;
  }
  ePhoenix phoenix;
  eView* views = nullptr;
  if (phoenix.NewGUIFromXMLRecord(dialog->Purse(), gui, &views) != 0) {
    delete dialog;
    return -1;
  }
  dialog_ = dialog;
  views_ = views;
  requester_ = &requester;
  request_id_ = requestId;
  dialog_->AttachViews(views_);
  dialog_->AddHandlers();
  return 0;
}

bool QueuedModalHost::SendToDialog(const char* command) {
  if (dialog_ == nullptr) return false;
  bool handled = dialog_->HandleCommand(command);
  if (dialog_->CloseTriggered()) {
    std::unique_ptr<zRecord> result(dialog_->BuildResultRecord());
    requester_->WindowModalCustom_Response(request_id_, *result);
    Discard();
  }
  return handled;
}

void QueuedModalHost::Discard() {
  if (dialog_ == nullptr) return;
  dialog_->RemoveHandlers();
  dialog_->DetachViews();
  delete views_;
  delete dialog_;
  dialog_ = nullptr;
  views_ = nullptr;
  requester_ = nullptr;
}

PanelTestHost::PanelTestHost(const zRecord& settings, const PanelOptions& options)
    : resources_(options.guiFolder.c_str()), purse_(&resources_, &modal_) {
  ePatois::Default()->SetText("lock_to_aspect_169", "Lock to 16:9");
  root_ = BuildGUI(phoenix_, purse_, zString(options.guiFile.c_str()));
  EXPECT_NE(root_, nullptr) << "cannot build " << options.guiFile;
  panel_ =
      std::make_unique<QTExportGlass>(purse_, settings, options.packetizerMode, options.aspectMode);
  panel_->AttachViews(root_);
  if (options.addHandlers) panel_->AddHandlers();
}

PanelTestHost::~PanelTestHost() {
  modal_.Discard();
  panel_->RemoveHandlers();
  panel_->DetachViews();
  delete root_;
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

void PanelTestHost::Type(const char* name, const char* text) {
  ScopedWriteLock lock(*panel_);
  RequireView(name).SetCString(FourCC("text"), text, kChangeOrdinary);
}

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

zRecord PanelTestHost::Harvest() {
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

zRecord MakeMovie(const zRecord* video, const zRecord* audio) {
  zRecord movie;
  zXML::SetTag(movie, "movie");
  movie.SetCString("format", "QuickTime", kChangeOrdinary);
  if (video != nullptr) movie.AddChild(new zRecord(*video), zRecord::kAppend);
  if (audio != nullptr) movie.AddChild(new zRecord(*audio), zRecord::kAppend);
  return movie;
}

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
