// Each ghosted field follows its own check box, never the other one: every pair of check-box
// values, through each way the ghosting is brought up to date.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "panel_test_host.h"
#include "sill/fourcc.h"

namespace {

// A view that is usable only while its check box is on (its 'valu' exactly 1).
struct Follower {
  const char* ghosted;
  const char* checkBox;
};

using Followers = std::array<Follower, 2>;

const Followers kFields = {
    {{"key_frame_every", "kf_every_cb"}, {"limit_data_rate", "limit_dr_cb"}}};
const Followers kTrackGroups = {
    {{"video_ghost_group", "video_enabled"}, {"audio_ghost_group", "audio_enabled"}}};

const int32_t kCheckValues[] = {0, 1, 2};

bool Ghosted(PanelTestHost& host, const char* name) {
  return host.RequireView(name).IsGhosted();
}

// Expects each follower ghosted unless its own check box shows `on` (1 on the panel, true
// in a record).
template <typename Value>
void ExpectGhosting(PanelTestHost& host, const Followers& followers, Value first, Value second,
                    Value on) {
  EXPECT_EQ(Ghosted(host, followers[0].ghosted), first != on) << followers[0].ghosted;
  EXPECT_EQ(Ghosted(host, followers[1].ghosted), second != on) << followers[1].ghosted;
}

// Brings the ghosting up to date with `command`, or with a refresh when it is null.
void Update(PanelTestHost& host, const char* command) {
  if (command != nullptr) {
    EXPECT_TRUE(host.Panel().HandleCommand(command));
  } else {
    host.Panel().RefreshControls();
  }
}

struct UpdateCase {
  const Followers& followers;
  const char* command;  // null: a refresh
};

// The panel holds an audio track only: without a video track a refresh keeps what the field
// check boxes show, so it meets every value the user can leave there.
const UpdateCase kUpdates[] = {
    {kFields, "cmd_qt_kf_every"},
    {kFields, "cmd_qt_limit_dr"},
    {kFields, nullptr},
    {kTrackGroups, "cmd_qt_video_enabled"},
    {kTrackGroups, "cmd_qt_audio_enabled"},
};

TEST(FieldGhosting, EachFollowsItsOwnCheckBoxForEveryPairOfValues) {
  for (const UpdateCase& c : kUpdates) {
    zRecord audio = MakeTrack(FourCC("audo"));
    PanelTestHost host(MakeMovie(nullptr, &audio));
    for (int32_t first : kCheckValues) {
      for (int32_t second : kCheckValues) {
        SCOPED_TRACE(std::string(c.command ? c.command : "refresh") + " " + std::to_string(first) +
                     " " + std::to_string(second));
        host.Check(c.followers[0].checkBox, first);
        host.Check(c.followers[1].checkBox, second);
        Update(host, c.command);
        ExpectGhosting(host, c.followers, first, second, 1);
      }
    }
  }
}

// A refresh from a record writes the check boxes from its keys first, then ghosts.
struct StoredSwitches {
  const char* label;
  const Followers& followers;
  zRecord (*movie)(bool first, bool second);
};

const StoredSwitches kStoredSwitches[] = {
    {"key frames and data rate", kFields,
     [](bool keyFrames, bool dataRate) {
       zRecord video = MakeTrack(FourCC("vido"));
       video.SetBool("qt_kfe_enabled", keyFrames, kChangeOrdinary);
       video.SetBool("qt_ldr_enabled", dataRate, kChangeOrdinary);
       return MakeMovie(&video, nullptr);
     }},
    {"track switches", kTrackGroups,
     [](bool videoOn, bool audioOn) {
       zRecord video = MakeTrack(FourCC("vido"));
       video.SetBool(FourCC("mena"), videoOn, kChangeOrdinary);
       zRecord audio = MakeTrack(FourCC("audo"));
       audio.SetBool(FourCC("mena"), audioOn, kChangeOrdinary);
       return MakeMovie(&video, &audio);
     }},
};

TEST(FieldGhosting, RefreshGhostsByTheStoredSwitches) {
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  for (const StoredSwitches& stored : kStoredSwitches) {
    for (bool first : {false, true}) {
      for (bool second : {false, true}) {
        SCOPED_TRACE(std::string(stored.label) + " " + std::to_string(first) + " " +
                     std::to_string(second));
        host.Panel().ApplySettings(stored.movie(first, second));
        ExpectGhosting(host, stored.followers, first, second, true);
      }
    }
  }
}

}  // namespace
