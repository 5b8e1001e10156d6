/*
 * Carries two values of a track record into two controls and back out into a result record.
 * AddHandlers fills the controls from the constructor's copy; BuildResultRecord later reads the
 * controls and not the copy, so what they hold at that moment is the answer. HandleCommand leaves
 * only a flag behind and asks for the close, and that flag decides whether the two values are in
 * the result.
 */
#include "packetizer/packetizer_dialog_glass.h"

#include <cstring>

#include "loom/glass_locks.h"
#include "loom/menu_record.h"
#include "loom/popup_access.h"
#include "sill/change_mode.h"
#include "sill/fourcc.h"

namespace {

constexpr const char* kPacketizerKey = "qt_packetizer_4cc";

}  // namespace

QTPacketizerDialogGlass::QTPacketizerDialogGlass(ePurse& purse, int32_t observerId,
                                                 const zRecord& track, uint32_t mediaCode)
    : eDialogGlass(purse, observerId),
      media_code_(mediaCode),
      track_(std::make_unique<zRecord>(track)) {}

QTPacketizerDialogGlass::~QTPacketizerDialogGlass() = default;

const char* QTPacketizerDialogGlass::PacketizerTitle() const {
  return media_code_ == FourCC("vide") ? "H.264 Video" : "AAC Audio";
}

void QTPacketizerDialogGlass::AddHandlers() {
  // The track copy and the local menu are handled before the write lock is taken, so the lock
  // covers only the work on the views.
  const int32_t packetSize = track_->AsInt32("qt_max_packet_size", 0);
  zRecord menu;
  zRecord* item =
      eMenuRecord(menu).Item_Add(PacketizerTitle(), true, "", nullptr, zRecord::kAppend);
  // The one item stands for the track's packetizer, so okaying the dialog keeps the track's
  // code instead of wiping it to 0; a track without one gets none.
  if (track_->ExistsName(kPacketizerKey)) {
    item->SetInt32(kPacketizerKey, track_->AsInt32(kPacketizerKey, 0), kChangeOrdinary);
  }

  ScopedWriteLock lock(*this);
  eView* packetizers = ViewFindByName("qt_packetizers");
  PopupAccess popup(packetizers);
  if (popup) {
    popup->SetMenu(menu);
    popup.Release();
    // Index 0 is the only item of the menu set just above. BuildResultRecord gets the packetizer
    // code through this selection, so without it the key would be left out.
    packetizers->SetInt32(FourCC("sele"), 0, kChangeOrdinary);
    // Shown, but there is nothing to choose.
    packetizers->SetGhosted(true);
  }
  if (eView* sizeField = ViewFindByName("qt_packet_size")) {
    sizeField->SetInt32(FourCC("text"), packetSize, kChangeOrdinary);
  }
}

bool QTPacketizerDialogGlass::HandleCommand(const char* command) {
  if (command == nullptr) return false;
  if (std::strcmp(command, "cmd_cancel") == 0) {
    // Set before the close is requested, so a result built from within that call already sees it.
    cancelled_ = true;
    TriggerCloseWindow();
    return true;
  }
  if (std::strcmp(command, "cmd_okay") == 0) {
    TriggerCloseWindow();
    return true;
  }
  return false;
}

zRecord* QTPacketizerDialogGlass::BuildResultRecord() {
  zRecord* result = eDialogGlass::BuildResultRecord();
  if (cancelled_) return result;

  ScopedReadLock lock(*this);
  if (const eView* sizeField = ViewFindByName("qt_packet_size")) {
    result->SetInt32("qt_max_packet_size", sizeField->AsInt32(FourCC("text"), 0), kChangeOrdinary);
  }
  PopupAccess popup(ViewFindByName("qt_packetizers"));
  if (popup) {
    if (const zRecord* item = popup->SelectedItem()) {
      result->SetInt32(kPacketizerKey, item->AsInt32(kPacketizerKey, 0), kChangeOrdinary);
    }
  }
  return result;
}
