// The panel's commands, the compressor handlers and the dependent-control rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "loom/glass_locks.h"
#include "panel_test_host.h"
#include "sill/fourcc.h"

namespace {

// Sends commands and compressor changes to a hosted panel and checks which views end up ghosted or
// shown and what is left in the stored tracks. Several tests first put views into the opposite of
// the expected state, so that a pass shows the rules really ran. Commands go through
// HandleCommand, whose result tells whether the command was recognised. Compressor changes arrive
// either through a popup selection or by calling the handler directly, and the same audio rule is
// also checked on a freshly made panel.
constexpr uint32_t kVideo = FourCC("vido");
constexpr uint32_t kAudio = FourCC("audo");

bool Ghosted(PanelTestHost& host, const char* name) {
  return host.RequireView(name).IsGhosted();
}

// The lock lasts only for this helper, so it is released before the test sends a command to the
// panel.
void SetGhosted(PanelTestHost& host, const char* name, bool ghosted) {
  ScopedWriteLock lock(host.Panel());
  host.RequireView(name).SetGhosted(ghosted);
}

void SetShown(PanelTestHost& host, const char* name, bool shown) {
  ScopedWriteLock lock(host.Panel());
  host.RequireView(name).SetShown(shown);
}

zRecord TrackWithPacketizer(uint32_t mediaType, int32_t fourcc, int32_t packetSize) {
  zRecord track = MakeTrack(mediaType);
  track.SetInt32("qt_packetizer_4cc", fourcc, kChangeOrdinary);
  track.SetInt32("qt_max_packet_size", packetSize, kChangeOrdinary);
  return track;
}

// Gives a reference to the track the panel holds, not a copy, so it shows the record as the
// handlers left it.
const zRecord& StoredTrack(PanelTestHost& host, uint32_t mediaType) {
  // Both start as null so that a track FindTracks does not set is recognised as missing.
  zRecord* video = nullptr;
  zRecord* audio = nullptr;
  host.Panel().FindTracks(&video, &audio);
  const zRecord* track = mediaType == kVideo ? video : audio;
  EXPECT_NE(track, nullptr);
  // Static, so the returned reference stays valid; after the non-fatal failure above, callers can
  // go on reading an empty record.
  static const zRecord none;
  return track != nullptr ? *track : none;
}

// Commands match as a whole and by case: a capital, a trailing space or a mere beginning such as
// "cmd_qt_limit" for "cmd_qt_limit_dr" is refused.
TEST(Commands, UnknownNearMissesAndSizeCommandsAreNotHandled) {
  const char* const unhandled[] = {
      "cmd_qt_width",
      "cmd_qt_height",
      "CMD_CANCEL",
      "cmd_Cancel",
      "cmd_cancel ",
      "cmd_okay",
      "",
      "cmd_qt",
      "cmd_qt_limit",
      "cmd_video_packetizer2",
  };
  zRecord video = MakeTrack(kVideo);
  zRecord audio = MakeTrack(kAudio);
  PanelTestHost host(MakeMovie(&video, &audio));
  const std::string before = Text(host.Panel().Settings());
  for (const char* command : unhandled) {
    SCOPED_TRACE(command);
    EXPECT_FALSE(host.Panel().HandleCommand(command));
  }
  // Null is accepted and reported as not handled.
  EXPECT_FALSE(host.Panel().HandleCommand(nullptr));
  // Refusing a command must also leave no trace: no close request, no open dialog and unchanged
  // settings.
  EXPECT_FALSE(host.Panel().CloseTriggered());
  EXPECT_EQ(host.Modal().OpenDialog(), nullptr);
  EXPECT_EQ(Text(host.Panel().Settings()), before);
}

TEST(Commands, CancelClosesThePanel) {
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  EXPECT_TRUE(host.Panel().HandleCommand("cmd_cancel"));
  EXPECT_TRUE(host.Panel().CloseTriggered());
}

// Each view is first set against the rule, so the checks after the command can pass only if the
// rule was applied again.
TEST(Commands, LimitDataRateReappliesTheVideoRules) {
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  SetShown(host, "video_options", true);
  SetShown(host, "profile_popup", false);
  SetGhosted(host, "qt_quality_flow", false);
  for (const char* flow : {"datarate_flow", "limit_bitrate_flow", "keyframe_flow"}) {
    SetGhosted(host, flow, true);
  }
  // Read after the setup above, which may itself cause layouts; the command must then add exactly
  // one.
  const int32_t layouts = host.RequireView("profile_popup").LayoutCount();
  host.Check("limit_dr_cb", 1);

  EXPECT_TRUE(host.Panel().HandleCommand("cmd_qt_limit_dr"));
  EXPECT_FALSE(host.RequireView("video_options").IsShown());
  EXPECT_TRUE(host.RequireView("profile_popup").IsShown());
  EXPECT_EQ(host.RequireView("profile_popup").LayoutCount(), layouts + 1);
  EXPECT_TRUE(Ghosted(host, "qt_quality_flow"));
  for (const char* flow : {"datarate_flow", "limit_bitrate_flow", "keyframe_flow"}) {
    EXPECT_FALSE(Ghosted(host, flow)) << flow;
  }
  EXPECT_FALSE(Ghosted(host, "limit_data_rate"));

  // The second pass covers the way back: the field was usable with the box at 1 and must be
  // ghosted at 0.
  host.Check("limit_dr_cb", 0);
  EXPECT_TRUE(host.Panel().HandleCommand("cmd_qt_limit_dr"));
  EXPECT_TRUE(Ghosted(host, "limit_data_rate"));
}

// Any value but 1 ghosts the field, even the non-zero 2 and -1. The cases begin with the usable
// state, so the second one has to change it.
TEST(Commands, KeyFrameEveryGhostsTheFieldUnlessCheckedWithOne) {
  const struct {
    int32_t value;
    bool ghosted;
  } cases[] = {{1, false}, {2, true}, {0, true}, {-1, true}};
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    host.Check("kf_every_cb", c.value);
    EXPECT_TRUE(host.Panel().HandleCommand("cmd_qt_kf_every"));
    EXPECT_EQ(Ghosted(host, "key_frame_every"), c.ghosted);
  }
}

// Either command updates both groups. Going from the first case to the second, only the video
// command is sent, yet the audio group must become ghosted. In the last case the audio command has
// to ghost the video group, whose box shows 2.
TEST(Commands, TrackSwitchesGhostTheirGroups) {
  const struct {
    const char* command;
    int32_t video;
    int32_t audio;
  } cases[] = {
      {"cmd_qt_video_enabled", 0, 1}, {"cmd_qt_video_enabled", 1, 0},
      {"cmd_qt_audio_enabled", 0, 0}, {"cmd_qt_audio_enabled", 1, 1},
      {"cmd_qt_audio_enabled", 2, 1},
  };
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.video) + std::to_string(c.audio));
    host.Check("video_enabled", c.video);
    host.Check("audio_enabled", c.audio);
    EXPECT_TRUE(host.Panel().HandleCommand(c.command));
    EXPECT_EQ(Ghosted(host, "video_ghost_group"), c.video != 1);
    EXPECT_EQ(Ghosted(host, "audio_ghost_group"), c.audio != 1);
  }
}

TEST(CompressorHandlers, ClearOnlyThePacketizerCodeOfTheirTrack) {
  const struct {
    const char* popup;
    uint32_t changed;
    uint32_t other;
  } cases[] = {
      {"video_compressor_popup", kVideo, kAudio},
      {"audio_compressor_popup", kAudio, kVideo},
  };
  // Every case needs a new host, because the selection removes a key from the stored track.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.popup);
    zRecord video = TrackWithPacketizer(kVideo, int32_t(FourCC("rtpv")), 1200);
    zRecord audio = TrackWithPacketizer(kAudio, int32_t(FourCC("rtpa")), 1100);
    PanelTestHost host(MakeMovie(&video, &audio));
    // The selection alone has to reach the handler; nothing here calls it directly.
    host.Choose(c.popup, 0);

    const zRecord& changed = StoredTrack(host, c.changed);
    EXPECT_FALSE(changed.ExistsName("qt_packetizer_4cc"));
    // The packet size survives: only the code is tied to the compressor that was replaced.
    EXPECT_EQ(changed.AsInt32("qt_max_packet_size", 0), c.changed == kVideo ? 1200 : 1100);
    const zRecord& other = StoredTrack(host, c.other);
    EXPECT_TRUE(other.ExistsName("qt_packetizer_4cc"));
    EXPECT_TRUE(other.ExistsName("qt_max_packet_size"));
  }
}

// The handlers work from the panel, so null arguments are fine. They also succeed when the movie
// has no tracks and there is no packetizer code to clear.
TEST(CompressorHandlers, ReapplyTheirRulesAndIgnoreTheRecord) {
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  SetShown(host, "video_options", true);
  SetGhosted(host, "audio_channels_1", false);
  SetGhosted(host, "audio_bps_16", true);

  EXPECT_TRUE(host.Panel().OnVideoCompressorChanged(nullptr, FourCC("sele"), nullptr));
  EXPECT_FALSE(host.RequireView("video_options").IsShown());
  EXPECT_TRUE(host.Panel().OnAudioCompressorChanged(nullptr, FourCC("sele"), nullptr));
  EXPECT_TRUE(Ghosted(host, "audio_channels_1"));
  EXPECT_FALSE(Ghosted(host, "audio_bps_16"));
}

// No command is sent: setting up the panel from the record is enough to apply the rule. Ghosting
// leaves the buttons' values alone, so both remain at 1, and the other button of each pair stays
// usable for switching away.
TEST(Rules, AudioRuleGhostsCheckedOneChannelAndEightBitButtons) {
  zRecord audio = MakeTrack(kAudio);
  audio.SetInt32(FourCC("mcha"), 1, kChangeOrdinary);
  audio.SetInt32(FourCC("mbps"), 8, kChangeOrdinary);
  PanelTestHost host(MakeMovie(nullptr, &audio));
  for (const char* button : {"audio_channels_1", "audio_bps_8"}) {
    EXPECT_EQ(host.RequireView(button).AsInt32(FourCC("valu"), 0), 1) << button;
    EXPECT_TRUE(Ghosted(host, button)) << button;
  }
  for (const char* name : {"audio_rate_popup", "rate_ghost_group", "bps_chls_ghost_group",
                           "qt_audio_packetizer_flow", "audio_channels_2", "audio_bps_16"}) {
    EXPECT_FALSE(Ghosted(host, name)) << name;
  }
}

// In this mode the flow is gone from the panel, so the rule must pass over the missing view and
// still treat the remaining ones.
TEST(Rules, AudioRuleSkipsTheRemovedPacketizerFlow) {
  PanelOptions options;
  options.packetizerMode = 1;
  PanelTestHost host(MakeMovie(nullptr, nullptr), options);
  EXPECT_EQ(host.View("qt_audio_packetizer_flow"), nullptr);
  EXPECT_TRUE(host.Panel().OnAudioCompressorChanged(nullptr, FourCC("sele"), nullptr));
  EXPECT_TRUE(Ghosted(host, "audio_channels_1"));
}

}  // namespace
