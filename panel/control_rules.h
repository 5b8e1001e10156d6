// The dependent-control rules: which views of the panel are ghosted, shown or hidden.
//
// [caller holds the write lock] Each changes views of `panel` only, never the settings
// record; a missing view is skipped.
#pragma once

#include "loom/glass.h"

// Hides "video_options", shows and relayouts "profile_popup", ghosts the quality flow and
// unghosts the data-rate, bit-rate-limit and key-frame flows.
void ApplyVideoCompressorRules(eGlass& panel);
// Unghosts the rate, bits and channels groups and the audio packetizer flow; ghosts the
// one-channel and eight-bit buttons (their 'valu' stays).
void ApplyAudioCompressorRules(eGlass& panel);
// The views the audio rules change, each null when missing; borrowed for one operation.
struct AudioRuleViews {
  eView* ratePopup = nullptr;             // "audio_rate_popup"
  eView* rateGroup = nullptr;             // "rate_ghost_group"
  eView* bitsAndChannelsGroup = nullptr;  // "bps_chls_ghost_group"
  eView* packetizerFlow = nullptr;        // "qt_audio_packetizer_flow"
  eView* oneChannel = nullptr;            // "audio_channels_1"
  eView* twoChannels = nullptr;           // "audio_channels_2"
  eView* eightBits = nullptr;             // "audio_bps_8"
  eView* sixteenBits = nullptr;           // "audio_bps_16"
};
AudioRuleViews FindAudioRuleViews(const eGlass& panel);
// The same rules on views already looked up, for a caller that also writes them.
void ApplyAudioCompressorRules(const AudioRuleViews& views);
// Ghosts each track's group while its track switch is off (control_readers.h: IsOn).
void UpdateTrackGhosting(eGlass& panel);
// The same for one track: ghosts `group` while `trackSwitch` (null: off) is off. Null group:
// nothing.
void GhostTrackGroup(eView* group, const eView* trackSwitch);
// Ghosts "key_frame_every" and "limit_data_rate" while their check boxes are off; a field
// without its check box is left alone.
void UpdateFieldGhosting(eGlass& panel);
// The same for one field: ghosts `field` while `checkBox` is off. Either null: nothing.
void GhostFieldUnlessChecked(eView* field, const eView* checkBox);
