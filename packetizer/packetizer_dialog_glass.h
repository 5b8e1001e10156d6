// QTPacketizerDialogGlass: the modal dialog that names the packetizer of one track and edits
// its maximum packet size ("ferrule_packetizer.xml": popup "qt_packetizers", text field
// "qt_packet_size", commands "cmd_okay" and "cmd_cancel").
//
// Made by the panel and handed to the host with the modal request; the host owns and destroys
// it. Its answer is BuildResultRecord: "qt_max_packet_size" and "qt_packetizer_4cc" unless
// the dialog was cancelled.
#pragma once

#include <cstdint>
#include <memory>

#include "loom/dialog_glass.h"
#include "loom/purse.h"
#include "sill/zrecord.h"

class QTPacketizerDialogGlass : public eDialogGlass {
 public:
  // `track` is copied. `mediaCode` FourCC("vide") marks the video track, anything else audio.
  QTPacketizerDialogGlass(ePurse& purse, int32_t observerId, const zRecord& track,
                          uint32_t mediaCode);
  // Deletes the track copy.
  ~QTPacketizerDialogGlass() override;

  // Once the views exist: gives "qt_packetizers" its single item, selected and ghosted, and
  // shows the track's "qt_max_packet_size" in "qt_packet_size". Takes the write lock.
  void AddHandlers() override;
  // "cmd_okay" and "cmd_cancel" close the dialog (the latter marks it cancelled); true. Any
  // other command: false.
  bool HandleCommand(const char* command) override;
  // A new record owned by the caller. Unless cancelled, holds the packet size typed and the
  // selected item's "qt_packetizer_4cc", each only when its view is there. Takes the read
  // lock when not cancelled.
  zRecord* BuildResultRecord() override;

  uint32_t MediaCode() const { return media_code_; }
  const zRecord& Track() const { return *track_; }
  bool Cancelled() const { return cancelled_; }

 private:
  const char* PacketizerTitle() const;

  uint32_t media_code_;
  std::unique_ptr<zRecord> track_;
  bool cancelled_ = false;
};
