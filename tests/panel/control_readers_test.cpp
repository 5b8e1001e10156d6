// The control readers: the values they give for what the controls show, and for missing views.
#include "control_readers.h"

#include <gtest/gtest.h>

#include "loom/glass_locks.h"
#include "panel_test_host.h"
#include "sill/fourcc.h"

namespace {

// Puts controls into known states and calls the reader functions directly, without building a
// settings record. Controls are changed first and read afterwards under a read lock, which is
// released before the next change. The readers must also give usable values when a selection or a
// whole view is missing.
TEST(ControlReaders, OnlyValueOneIsOn) {
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  eView& box = host.RequireView("video_enabled");
  // 2, -1 and 256 are all non-zero, so a plain truth test would wrongly take them for on.
  for (int32_t value : {1, 0, 2, -1, 256}) {
    SCOPED_TRACE(value);
    host.Check("video_enabled", value);
    ScopedReadLock lock(host.Panel());
    EXPECT_EQ(IsOn(&box), value == 1);
    EXPECT_EQ(IsTrackEnabled(host.Panel(), FourCC("vido")), value == 1);
  }
  {
    // Ends with its block, before the reads below. A box without 'valu' reads as off, just like a
    // null view.
    ScopedWriteLock lock(host.Panel());
    box.RemoveVariable(FourCC("valu"));
  }
  EXPECT_FALSE(IsOn(&box));
  EXPECT_FALSE(IsOn(nullptr));
}

// The two-channel button wins when both are on, and 2 is the answer when neither is: one-channel
// at 2 is not on, so that row gives 2 as well.
TEST(ControlReaders, ChannelsPreferTwoAndDefaultToTwo) {
  const struct {
    int32_t one, two, channels;
  } rows[] = {{0, 1, 2}, {1, 0, 1}, {1, 1, 2}, {0, 0, 2}, {2, 0, 2}};
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.one << row.two);
    host.Check("audio_channels_1", row.one);
    host.Check("audio_channels_2", row.two);
    ScopedReadLock lock(host.Panel());
    EXPECT_EQ(ReadChannels(host.Panel()), row.channels);
  }
}

TEST(ControlReaders, SelectionsGiveTheirItemsValuesAndNothingSelectedGivesTheDefault) {
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  host.Choose("video_fps_combo", 13);
  host.Choose("config_mp4_bit_rate", 0);
  {
    // The block ends the read lock before the loop below changes the selections.
    ScopedReadLock lock(host.Panel());
    EXPECT_EQ(ReadSampleRate(host.Panel()), 44100);
    EXPECT_EQ(ReadFrameRate(host.Panel()), 29.97f);
    EXPECT_EQ(ReadBitRate(host.Panel()), 16u);
  }
  for (const char* popup : {"audio_rate_popup", "video_fps_combo", "config_mp4_bit_rate"}) {
    host.Choose(popup, 99);
  }
  ScopedReadLock lock(host.Panel());
  EXPECT_EQ(ReadSampleRate(host.Panel()), 0);
  EXPECT_EQ(ReadFrameRate(host.Panel()), 0.0f);
  EXPECT_EQ(ReadBitRate(host.Panel()), kDefaultBitRate);
}

// The values equal those for an empty selection, so callers need not tell a missing popup from an
// unselected one.
TEST(ControlReaders, MissingViewsGiveTheDefaults) {
  PanelOptions options;
  options.guiFolder = FERRULE_SOURCE_DIR "/tests/panel/fixtures";
  options.guiFile = "no_controls.xml";
  PanelTestHost host(MakeMovie(nullptr, nullptr), options);
  ScopedReadLock lock(host.Panel());
  EXPECT_FALSE(IsTrackEnabled(host.Panel(), FourCC("vido")));
  EXPECT_FALSE(IsTrackEnabled(host.Panel(), FourCC("audo")));
  EXPECT_EQ(ReadChannels(host.Panel()), 2);
  EXPECT_EQ(ReadSampleRate(host.Panel()), 0);
  EXPECT_EQ(ReadFrameRate(host.Panel()), 0.0f);
  EXPECT_EQ(ReadBitRate(host.Panel()), kDefaultBitRate);
}

}  // namespace
