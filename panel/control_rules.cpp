#include "panel/control_rules.h"

#include <cstdint>

#include "panel/control_readers.h"
#include "panel/media_type.h"

namespace {

enum class ViewChange { kHide, kShowAndRelayout, kGhost, kUnghost };

struct ViewRule {
  const char* view;
  ViewChange change;
};

constexpr ViewRule kVideoCompressorRules[] = {
    {"video_options", ViewChange::kHide},         {"profile_popup", ViewChange::kShowAndRelayout},
    {"qt_quality_flow", ViewChange::kGhost},      {"datarate_flow", ViewChange::kUnghost},
    {"limit_bitrate_flow", ViewChange::kUnghost}, {"keyframe_flow", ViewChange::kUnghost},
};

// In the order the rules apply; leaves the 'valu' of the ghosted buttons alone.
struct AudioRule {
  const char* view;
  eView* AudioRuleViews::*field;
  ViewChange change;
};
constexpr AudioRule kAudioCompressorRules[] = {
    {"audio_rate_popup", &AudioRuleViews::ratePopup, ViewChange::kUnghost},
    {"rate_ghost_group", &AudioRuleViews::rateGroup, ViewChange::kUnghost},
    {"bps_chls_ghost_group", &AudioRuleViews::bitsAndChannelsGroup, ViewChange::kUnghost},
    {"qt_audio_packetizer_flow", &AudioRuleViews::packetizerFlow, ViewChange::kUnghost},
    {"audio_channels_1", &AudioRuleViews::oneChannel, ViewChange::kGhost},
    {"audio_channels_2", &AudioRuleViews::twoChannels, ViewChange::kUnghost},
    {"audio_bps_8", &AudioRuleViews::eightBits, ViewChange::kGhost},
    {"audio_bps_16", &AudioRuleViews::sixteenBits, ViewChange::kUnghost},
};

void Apply(eView& view, ViewChange change) {
  switch (change) {
    case ViewChange::kHide:
      view.SetShown(false);
      break;
    case ViewChange::kShowAndRelayout:
      view.SetShown(true);
      view.ForceReLayout(0, 0);
      break;
    case ViewChange::kGhost:
      view.SetGhosted(true);
      break;
    case ViewChange::kUnghost:
      view.SetGhosted(false);
      break;
  }
}

struct TrackGroup {
  const char* view;
  uint32_t mediaType;
};

constexpr TrackGroup kTrackGroups[] = {
    {"video_ghost_group", kVideoMedia},
    {"audio_ghost_group", kAudioMedia},
};

// A field that is usable only while its check box is on.
struct CheckedField {
  const char* field;
  const char* checkBox;
};

constexpr CheckedField kCheckedFields[] = {
    {"key_frame_every", "kf_every_cb"},
    {"limit_data_rate", "limit_dr_cb"},
};

}  // namespace

void ApplyVideoCompressorRules(eGlass& panel) {
  for (const ViewRule& rule : kVideoCompressorRules) {
    if (eView* view = panel.ViewFindByName(rule.view)) Apply(*view, rule.change);
  }
}

void ApplyAudioCompressorRules(eGlass& panel) {
  ApplyAudioCompressorRules(FindAudioRuleViews(panel));
}

AudioRuleViews FindAudioRuleViews(const eGlass& panel) {
  AudioRuleViews views;
  for (const AudioRule& rule : kAudioCompressorRules) {
    views.*rule.field = panel.ViewFindByName(rule.view);
  }
  return views;
}

void ApplyAudioCompressorRules(const AudioRuleViews& views) {
  for (const AudioRule& rule : kAudioCompressorRules) {
    if (eView* view = views.*rule.field) Apply(*view, rule.change);
  }
}

void UpdateTrackGhosting(eGlass& panel) {
  for (const TrackGroup& group : kTrackGroups) {
    GhostTrackGroup(panel.ViewFindByName(group.view), TrackSwitch(panel, group.mediaType));
  }
}

void GhostTrackGroup(eView* group, const eView* trackSwitch) {
  if (group != nullptr) group->SetGhosted(!IsOn(trackSwitch));
}

void UpdateFieldGhosting(eGlass& panel) {
  for (const CheckedField& rule : kCheckedFields) {
    GhostFieldUnlessChecked(panel.ViewFindByName(rule.field), panel.ViewFindByName(rule.checkBox));
  }
}

void GhostFieldUnlessChecked(eView* field, const eView* checkBox) {
  if (field != nullptr && checkBox != nullptr) field->SetGhosted(!IsOn(checkBox));
}
