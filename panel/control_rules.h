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
// Ghosts each track's group while its track switch is off (control_readers.h: IsOn).
void UpdateTrackGhosting(eGlass& panel);
// Ghosts "key_frame_every" and "limit_data_rate" while their check boxes are off; a field
// without its check box is left alone.
void UpdateFieldGhosting(eGlass& panel);
