// QTPacketizerDialogGlass: the modal dialog that names the packetizer of one track and edits
// its maximum packet size ("ferrule_packetizer.xml": popup "qt_packetizers", text field
// "qt_packet_size", commands "cmd_okay" and "cmd_cancel").
//
// Made by the panel and handed to the host with the modal request; the host owns it, shows it
// over the description's views and destroys it. Its answer is BuildResultRecord:
// "qt_max_packet_size" and "qt_packetizer_4cc" unless the dialog was cancelled. It knows
// nothing of the panel: the track is a copy, and the answer goes back through the host.
#pragma once

#include <cstdint>
#include <memory>

#include "loom/dialog_glass.h"
#include "loom/purse.h"
#include "sill/zrecord.h"

class QTPacketizerDialogGlass : public eDialogGlass {
 public:
  // `track` is copied (the caller keeps its record). `mediaCode` FourCC("vide") marks the
  // video track, anything else audio. `observerId` is the requesting panel's SashObserverID.
  // The purse must outlive the dialog.
  QTPacketizerDialogGlass(ePurse& purse, int32_t observerId, const zRecord& track,
                          uint32_t mediaCode);

  // --- eGlass overrides, in slot order ---------------------------------------------------
  // Slot 1. Deletes the track copy.
  ~QTPacketizerDialogGlass() override;
  // Slot 2. Once the views are attached: gives "qt_packetizers" its single item (the track's
  // "qt_packetizer_4cc" when it has one), selected and ghosted, and shows the track's
  // "qt_max_packet_size" (0 when missing) in "qt_packet_size". Takes the write lock; a missing
  // view is skipped.
  void AddHandlers() override;
  // Slot 4. "cmd_okay" and "cmd_cancel" ask the host to close the dialog (the latter marks it
  // cancelled); true. Any other command, or null: false. Takes no lock.
  bool HandleCommand(const char* command) override;

  // --- eDialogGlass override -------------------------------------------------------------
  // Slot 6. A new record (tag "result") owned by the caller. Unless cancelled, holds the
  // packet size typed and the selected item's "qt_packetizer_4cc" (0 when the item has none),
  // each only when its view (and, for the popup, a selection) is there. Takes the read lock
  // when not cancelled: call it holding no lock or the write lock.
  zRecord* BuildResultRecord() override;

  // --- state (no lock) -------------------------------------------------------------------
  uint32_t MediaCode() const { return media_code_; }
  // The dialog's copy of the track; owned by the dialog.
  const zRecord& Track() const { return *track_; }
  bool Cancelled() const { return cancelled_; }

 private:
  const char* PacketizerTitle() const;

  uint32_t media_code_;
  std::unique_ptr<zRecord> track_;
  bool cancelled_ = false;
};
