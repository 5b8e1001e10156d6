/*
 * Turns the current state of named views into plain values. Check boxes and radio buttons share
 * one strict on test, while popup values come from the record of the selected item reached through
 * PopupAccess. Nothing is kept between calls, so each result reflects the views as they stand.
 */
#include "control_readers.h"

#include "loom/popup_access.h"
#include "media_type.h"
#include "record_key.h"
#include "sill/fourcc.h"

bool IsOn(const eView* view) {
  return view != nullptr && view->AsInt32(KeyOf<FourCC("valu")>(), 0) == 1;
}

bool IsTrackEnabled(const eGlass& panel, uint32_t mediaType) {
  return IsOn(panel.ViewFindByName(mediaType == kVideoMedia ? "video_enabled" : "audio_enabled"));
}

int32_t ReadChannels(const eGlass& panel) {
  // The two-channel button is asked first, so it wins if both buttons read as on.
  if (IsOn(panel.ViewFindByName("audio_channels_2"))) return 2;
  if (IsOn(panel.ViewFindByName("audio_channels_1"))) return 1;
  return 2;
}

int32_t ReadSampleRate(const eGlass& panel) {
  PopupAccess popup(panel.ViewFindByName("audio_rate_popup"));
  const zRecord* item = popup.SelectedItem();
  return item != nullptr ? item->AsInt32(KeyOf<kSampleRateItemKey>(), 0) : 0;
}

float ReadFrameRate(const eGlass& panel) {
  PopupAccess popup(panel.ViewFindByName("video_fps_combo"));
  const zRecord* item = popup.SelectedItem();
  return item != nullptr ? item->AsFloat(KeyOf<kFrameRateItemKey>(), 0.0f) : 0.0f;
}

uint32_t ReadBitRate(const eGlass& panel) {
  PopupAccess popup(panel.ViewFindByName("config_mp4_bit_rate"));
  const zRecord* item = popup.SelectedItem();
  return item != nullptr ? item->AsUInt32(KeyOf<FourCC("mtbr")>(), 0) : kDefaultBitRate;
}
