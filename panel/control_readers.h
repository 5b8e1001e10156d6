// The control readers: what a panel's controls show, read by the views' names. Refresh,
// BuildSettings, the bit-rate menu and the dependent-control rules all read through them.
//
// [caller holds a lock] Each reads views only: the caller holds the glass's read or write
// lock. A missing view (or a popup without the popup interface) gives the value named in its
// line; none changes a view or the glass.
#pragma once

#include <cstdint>

#include "loom/glass.h"
#include "loom/view.h"

// What ReadBitRate gives without the bit-rate popup or a selection in it, kbit/s.
constexpr uint32_t kDefaultBitRate = 128;

// A check box or radio button is on only when its 'valu' is exactly 1. Null: off.
bool IsOn(const eView* view);
// "video_enabled" (mediaType 'vido') or "audio_enabled" (any other) is on. Missing: false.
bool IsTrackEnabled(const eGlass& panel, uint32_t mediaType);
// 2 when "audio_channels_2" is on, else 1 when "audio_channels_1" is, else 2.
int32_t ReadChannels(const eGlass& panel);
// The selected item's "rate" of "audio_rate_popup", Hz; 0 without the popup or a selection.
int32_t ReadSampleRate(const eGlass& panel);
// The selected item's "fps" of "video_fps_combo"; 0.0 without the combo or a selection.
float ReadFrameRate(const eGlass& panel);
// The selected item's 'mtbr' of "config_mp4_bit_rate", kbit/s: kDefaultBitRate without the
// popup or a selection; 0 for a selected item without 'mtbr'.
uint32_t ReadBitRate(const eGlass& panel);
