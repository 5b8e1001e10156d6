// The panel's export settings record: finding its tracks and carrying the packetizer keys.
#include "media_type.h"
#include "panel/export_glass.h"
#include "sill/fourcc.h"
#include "sill/zrecord_iterator.h"

void QTExportGlass::FindTracks(zRecord** videoOut, zRecord** audioOut) {
  if (videoOut != nullptr) *videoOut = nullptr;
  if (audioOut != nullptr) *audioOut = nullptr;
  zRecordIterator child(settings_);
  for (child.Init(); !child.Done(); child.Next()) {
    zRecord* track = child();
    if (track == nullptr) continue;
    const int32_t type = track->AsInt32(FourCC("type"), 0);
    if (videoOut != nullptr && type == int32_t(kVideoMedia)) {
      *videoOut = track;
      continue;
    }
    if (audioOut != nullptr && type == int32_t(kAudioMedia)) *audioOut = track;
  }
}

void QTExportGlass::CopyPacketizerKeys(const zRecord& from, zRecord& to) {
  for (const char* key : {"qt_packetizer_4cc", "qt_max_packet_size"}) {
    // A missing key reads as 0: only a 0 needs the second look to tell the two apart.
    const int32_t value = from.AsInt32(key, 0);
    if (value != 0 || from.ExistsName(key)) to.SetInt32(key, value, kChangeOrdinary);
  }
}
