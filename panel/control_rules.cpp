/*
 * Changes the look of views found by name, either by fixed rule or by the state of a check box.
 * The two compressor functions run constant tables of view and change pairs through one template.
 * The two ghosting functions instead work out the state from check boxes, using the control
 * readers. No state is kept here, so a repeated call with unchanged controls sets the same states
 * again.
 */
#include "control_rules.h"

#include <cstddef>
#include <cstdint>

#include "control_readers.h"
#include "media_type.h"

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

// Leaves the 'valu' of the ghosted buttons alone.
constexpr ViewRule kAudioCompressorRules[] = {
    {"audio_rate_popup", ViewChange::kUnghost},
    {"rate_ghost_group", ViewChange::kUnghost},
    {"bps_chls_ghost_group", ViewChange::kUnghost},
    {"qt_audio_packetizer_flow", ViewChange::kUnghost},
    {"audio_channels_1", ViewChange::kGhost},
    {"audio_channels_2", ViewChange::kUnghost},
    {"audio_bps_8", ViewChange::kGhost},
    {"audio_bps_16", ViewChange::kUnghost},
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

// N is deduced from the array, so a table can gain or lose rows with no count or end marker to
// keep in step.
template <size_t N>
void ApplyRules(eGlass& panel, const ViewRule (&rules)[N]) {
  for (const ViewRule& rule : rules) {
    if (eView* view = panel.ViewFindByName(rule.view)) Apply(*view, rule.change);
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
  ApplyRules(panel, kVideoCompressorRules);
}

void ApplyAudioCompressorRules(eGlass& panel) {
  ApplyRules(panel, kAudioCompressorRules);
}

void UpdateTrackGhosting(eGlass& panel) {
  for (const TrackGroup& group : kTrackGroups) {
    if (eView* view = panel.ViewFindByName(group.view)) {
      // A missing switch reads as off, so its group is ghosted; UpdateFieldGhosting differs by
      // leaving the field alone.
      view->SetGhosted(!IsTrackEnabled(panel, group.mediaType));
    }
  }
}

void UpdateFieldGhosting(eGlass& panel) {
  for (const CheckedField& rule : kCheckedFields) {
    eView* field = panel.ViewFindByName(rule.field);
    const eView* checkBox = panel.ViewFindByName(rule.checkBox);
    // IsOn takes a null check box as off, so without this test a field whose box is missing would
    // be ghosted.
    if (field == nullptr || checkBox == nullptr) continue;
    field->SetGhosted(!IsOn(checkBox));
  }
}
