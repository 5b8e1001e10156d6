// A small host for panel tests: builds the views of a GUI description with the real builder and
// shows a QTExportGlass over them (ShownGlass: attach and, on request, AddHandlers). Modal
// dialogs are queued as the reference host does: the request builds the dialog's views and
// shows the dialog; it stays open until the test sends it a command that closes it.
#pragma once

#include <memory>
#include <string>

#include "loom/dialog_glass.h"
#include "loom/glass.h"
#include "loom/phoenix.h"
#include "loom/purse.h"
#include "loom/shown_glass.h"
#include "loom/view.h"
#include "panel/export_glass.h"
#include "sill/zrecord.h"

// Runs at most one modal dialog at a time.
class QueuedModalHost : public eModalHost {
 public:
  ~QueuedModalHost() override;
  long RunModal(eGlass& requester, int32_t requestId, const char* kind, const char* name,
                eDialogGlass* dialog, const zRecord& gui) override;

  eDialogGlass* OpenDialog() const { return dialog_.Get(); }
  int32_t OpenRequestId() const { return request_id_; }
  // Sends `command` to the open dialog; when that closes it, hands its result to the
  // requester and destroys it. Returns HandleCommand's answer (false when none is open).
  bool SendToDialog(const char* command);
  // Destroys the open dialog without an answer.
  void Discard();

 private:
  ShownGlass<eDialogGlass> dialog_;
  eGlass* requester_ = nullptr;
  int32_t request_id_ = 0;
};

struct PanelOptions {
  int32_t packetizerMode = 2;
  int32_t aspectMode = 1;
  bool addHandlers = true;
  std::string guiFolder = FERRULE_SOURCE_DIR "/resources";
  std::string guiFile = "ferrule.xml";
};

class PanelTestHost {
 public:
  explicit PanelTestHost(const zRecord& settings, const PanelOptions& options = {});
  ~PanelTestHost();
  PanelTestHost(const PanelTestHost&) = delete;
  PanelTestHost& operator=(const PanelTestHost&) = delete;

  QTExportGlass& Panel() { return *panel_; }
  QueuedModalHost& Modal() { return modal_; }
  // The panel's view of that name, or null.
  eView* View(const char* name);
  eView& RequireView(const char* name);  // fails the test when missing

  // What a user does, as ordinary changes under the panel's write lock.
  void Type(const char* name, const char* text);
  void Choose(const char* name, int32_t index);
  void Slide(const char* name, float value);
  void Check(const char* name, int32_t value);  // 'valu'

  // The record the panel builds into a fresh record.
  zRecord BuiltSettings();

 private:
  eResources resources_;
  QueuedModalHost modal_;
  ePurse purse_;
  ePhoenix phoenix_;
  ShownGlass<QTExportGlass> panel_;
};

// A "movie" record with the given tracks (either may be null), built for tests.
zRecord MakeMovie(const zRecord* video, const zRecord* audio);
// A track record with 'type' set.
zRecord MakeTrack(uint32_t mediaType);
// The record's variables in order as "key=value key=value", values in the text form.
std::string Variables(const zRecord& record);
// The text form of the whole record.
std::string Text(const zRecord& record);
// What "config_mp4_bit_rate" shows: its items in the text form, then "sele=N". Takes the
// panel's read lock; "" without the popup.
std::string BitRateMenuShown(QTExportGlass& panel);
// The same for what a rebuild gives: BuildBitRateMenu for the channels and sample rate the
// controls show and `bitRate`. Takes the panel's read lock.
std::string BitRateMenuRebuilt(QTExportGlass& panel, uint32_t bitRate);
