// The panel's side of the packetizer dialog: the modal request and its answer.
#include <cstdint>
#include <memory>

#include "loom/glass_locks.h"
#include "packetizer/packetizer_dialog_glass.h"
#include "panel/export_glass.h"
#include "panel/gui_description.h"
#include "sill/change_mode.h"
#include "sill/fourcc.h"
#include "sill/zstring.h"

namespace {

constexpr int32_t kVideoRequest = int32_t(FourCC("pakV"));
constexpr int32_t kAudioRequest = int32_t(FourCC("pakA"));

}  // namespace

void QTExportGlass::OpenPacketizerDialog(const zRecord& track, uint32_t mediaCode,
                                         int32_t defaultPacketSize) {
  // Read as it is: the dialog's description is neither filtered nor built here.
  std::unique_ptr<zRecord> gui(
      LoadPluginGUIDescription(Purse(), zString("ferrule_packetizer.xml")));
  if (gui == nullptr) return;

  zRecord shown(track);
  if (shown.AsInt32("qt_max_packet_size", 0) == 0) {
    shown.SetInt32("qt_max_packet_size", defaultPacketSize, kChangeOrdinary);
  }
  auto* dialog = new QTPacketizerDialogGlass(Purse(), SashObserverID(), shown, mediaCode);
  const int32_t requestId = mediaCode == FourCC("vide") ? kVideoRequest : kAudioRequest;
  // The host owns the dialog from here on, whatever the status; the answer comes back
  // through WindowModalCustom_Response.
  WindowModalCustom_Request(requestId, "dialog_alert", "test_gui", dialog, gui.get());
  gui.reset();
}

void QTExportGlass::WindowModalCustom_Response(int32_t requestId, const zRecord& result) {
  // The write lock keeps a concurrent BuildSettings from reading the track half-written.
  ScopedWriteLock lock(*this);
  zRecord* track = nullptr;
  if (requestId == kAudioRequest) {
    FindTracks(nullptr, &track);
  } else if (requestId == kVideoRequest) {
    FindTracks(&track, nullptr);
  }
  if (track != nullptr) CopyPacketizerKeys(result, *track);
}
