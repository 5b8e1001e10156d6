// Controls to settings: the record BuildSettings makes from what the controls show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "loom/glass_locks.h"
#include "loom/menu_record.h"
#include "loom/popup_access.h"
#include "panel_test_host.h"
#include "sill/fourcc.h"

namespace {

// Sets controls on a hosted panel, has BuildSettings write them into a movie record, and checks
// the video and audio tracks it appended. The tracks are found by position counted from the end,
// so a record that already had children is read the same way. Each test changes its controls or
// stored tracks first and builds afterwards, because a build reflects the panel at that moment.
// Where a fallback argument differs from the expected value, a key that was never written fails
// the check instead of passing by luck.
const zRecord* Child(const zRecord& record, size_t index) {
  const zRecord* child = record.FirstChild();
  while (child != nullptr && index-- > 0) child = child->NextSibling();
  // Null once index reaches the number of children: with three children, index 2 gives the last
  // one and index 3 gives null.
  return child;
}

// Relies on BuildSettings appending the video track and then the audio track: with four children
// this picks index 2. The record needs at least two children, since Child otherwise gives null,
// which is dereferenced here. The result refers into movie, so movie must outlive it.
const zRecord& VideoOf(const zRecord& movie) {
  return *Child(movie, movie.ChildCount() - 2);
}
const zRecord& AudioOf(const zRecord& movie) {
  return *Child(movie, movie.ChildCount() - 1);
}

// The variable names that `track` holds more than once, in order of their second place.
std::vector<std::string> RepeatedNames(const zRecord& track) {
  std::set<std::string> seen;
  std::vector<std::string> repeated;
  for (size_t index = 0; index < track.VariableCount(); ++index) {
    // The second member of insert's result is false when the name was already in the set. A name
    // met a third time is listed again: a, b, a, a gives a, a.
    if (!seen.insert(track.VariableName(index)).second)
      repeated.push_back(track.VariableName(index));
  }
  return repeated;
}

// Holds no tracks of its own, so every track found after a build came from that build.
zRecord EmptyMovie() {
  return MakeMovie(nullptr, nullptr);
}

// Replaces a popup's items by one item per command given (null: an item without 'cmd.').
void GiveItems(PanelTestHost& host, const char* popupName,
               std::initializer_list<const char*> commands) {
  zRecord menu;
  eMenuRecord items(menu);
  for (const char* command : commands) {
    zRecord* item = items.Item_Add("item", false, command, nullptr, zRecord::kAppend);
    // Removed by hand so that the item lacks the key whatever Item_Add does with a null command.
    if (command == nullptr) item->RemoveVariable(FourCC("cmd."));
  }
  // The menu is complete before the panel is locked; the lock then covers only the lookup of the
  // popup and the change to it.
  ScopedWriteLock lock(host.Panel());
  PopupAccess popup(host.View(popupName));
  // A fatal assertion returns from this helper only, which must therefore return void; the calling
  // test carries on.
  ASSERT_TRUE(popup);
  popup->SetMenu(menu);
}

// Building twice into one record has to append, not replace: two tracks per call make four, in the
// order video, audio, video, audio.
TEST(BuildSettings, MovieHoldsFormatAndTwoTracksAfterExistingChildren) {
  PanelTestHost host(EmptyMovie());
  zRecord movie = EmptyMovie();
  host.Panel().BuildSettings(movie);
  host.Panel().BuildSettings(movie);
  EXPECT_STREQ(movie.Tag(), "movie");
  EXPECT_STREQ(movie.AsCString("format", "", nullptr), "QuickTime");
  // Fatal, because the loop dereferences children 0 to 3.
  ASSERT_EQ(movie.ChildCount(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(Child(movie, i)->Tag(), "track");
    EXPECT_EQ(uint32_t(Child(movie, i)->AsInt32(FourCC("type"), 0)),
              i % 2 == 0 ? FourCC("vido") : FourCC("audo"));
  }
}

TEST(BuildSettings, TimeScaleIsTheSinglePrecisionProductForEveryFrameRate) {
  struct Row {
    int32_t index;
    float fps;
    int32_t timeScale;
  };
  const Row rows[] = {{0, 1.0f, 100},    {1, 2.0f, 200},     {2, 5.0f, 500},     {3, 6.25f, 625},
                      {4, 7.5f, 750},    {5, 8.33f, 833},    {6, 10.0f, 1000},   {7, 12.0f, 1200},
                      {8, 12.5f, 1250},  {9, 15.0f, 1500},   {10, 23.98f, 2398}, {11, 24.0f, 2400},
                      {12, 25.0f, 2500}, {13, 29.97f, 2997}, {14, 30.0f, 3000}};
  PanelTestHost host(EmptyMovie());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fps);
    host.Choose("video_fps_combo", row.index);
    const zRecord movie = host.BuiltSettings();
    EXPECT_EQ(VideoOf(movie).AsFloat(FourCC("mfps"), -1.0f), row.fps);
    EXPECT_EQ(VideoOf(movie).AsInt32(FourCC("tmsc"), -1), row.timeScale);
  }
  host.Choose("video_fps_combo", 15);  // past the last item: nothing selected
  const zRecord movie = host.BuiltSettings();
  // Both keys are written as zero when nothing is selected; the -1 fallbacks would show if they
  // were left out.
  EXPECT_EQ(VideoOf(movie).AsFloat(FourCC("mfps"), -1.0f), 0.0f);
  EXPECT_EQ(VideoOf(movie).AsInt32(FourCC("tmsc"), -1), 0);
}

TEST(BuildSettings, QualityIsTruncatedAndSaturated) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Row {
    float slider;
    int32_t quality;
  };
  const Row rows[] = {{0.5f, 512},
                      {1.0f, 1024},
                      {0.9999f, 1023},
                      {0.0f, 0},
                      {-0.0009f, 0},
                      {2.0f, 2048},
                      {std::nanf(""), 0},
                      {1e30f, std::numeric_limits<int32_t>::max()},
                      {-1e30f, std::numeric_limits<int32_t>::min()},
                      {inf, std::numeric_limits<int32_t>::max()},
                      {-inf, std::numeric_limits<int32_t>::min()}};
  PanelTestHost host(EmptyMovie());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.slider);
    host.Slide("video_quality", row.slider);
    EXPECT_EQ(VideoOf(host.BuiltSettings()).AsInt32("qt_quality", -1), row.quality);
  }
}

// Covers the round trip from record to slider and back. Since the build truncates, a slider set
// even slightly too low would return one less than was stored. Multiples of 1/1024 up to 1 are
// exact in a float, so every step can survive.
TEST(BuildSettings, StoredQualityComesBackExactly) {
  PanelTestHost host(EmptyMovie());
  for (int32_t quality = 0; quality <= 1024; ++quality) {
    zRecord video = MakeTrack(FourCC("vido"));
    video.SetInt32("qt_quality", quality, kChangeOrdinary);
    host.Panel().ApplySettings(MakeMovie(&video, nullptr));
    ASSERT_EQ(VideoOf(host.BuiltSettings()).AsInt32("qt_quality", -1), quality);
  }
}

// Both buttons of a pair can be on, and then the larger value wins: 16 bits, 2 channels. With
// neither at exactly 1, 'mbps' is left out but 'mcha' still falls back to 2. The value 2 counts as
// off, so bits 1 and 2 give 8.
TEST(BuildSettings, OnlyValueOneCountsAsOn) {
  struct Row {
    int32_t bits8, bits16, channels1, channels2;
    const char* bits;  // 'mbps' as text, "" when missing
    int32_t channels;
  };
  const Row rows[] = {{1, 0, 1, 0, "8", 1}, {0, 1, 0, 1, "16", 2}, {1, 1, 1, 1, "16", 2},
                      {0, 0, 0, 0, "", 2},  {2, 0, 2, 0, "", 2},   {1, 2, 0, 0, "8", 2}};
  PanelTestHost host(EmptyMovie());
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.bits8 << row.bits16 << row.channels1 << row.channels2);
    host.Check("audio_bps_8", row.bits8);
    host.Check("audio_bps_16", row.bits16);
    host.Check("audio_channels_1", row.channels1);
    host.Check("audio_channels_2", row.channels2);
    // Kept in a named variable because audio refers into it.
    const zRecord movie = host.BuiltSettings();
    const zRecord& audio = AudioOf(movie);
    // A lookup by name shows one value, so a key added twice, say once per button, would go
    // unnoticed without this check.
    EXPECT_THAT(RepeatedNames(VideoOf(movie)), testing::IsEmpty());
    EXPECT_THAT(RepeatedNames(audio), testing::IsEmpty());
    zString bits;
    EXPECT_STREQ(audio.AsCString(FourCC("mbps"), "", &bits), row.bits);
    EXPECT_EQ(audio.AsInt32(FourCC("mcha"), -1), row.channels);
  }
  host.Check("video_enabled", 2);
  host.Check("audio_enabled", 1);
  const zRecord movie = host.BuiltSettings();
  // Each fallback is the opposite of what is expected, so a missing 'mena' fails too.
  EXPECT_FALSE(VideoOf(movie).AsBool(FourCC("mena"), true));
  EXPECT_TRUE(AudioOf(movie).AsBool(FourCC("mena"), false));
}

// Indexes 0 to 2 pick a profile; anything else, including a negative index or no 'sele' at all,
// falls back to 'main'.
TEST(BuildSettings, ProfileSelectionMapsToProfile) {
  struct Row {
    int32_t selection;  // -1: 'sele' missing
    uint32_t profile;
  };
  const Row rows[] = {{0, FourCC("base")}, {1, FourCC("main")},  {2, FourCC("high")},
                      {3, FourCC("main")}, {-5, FourCC("main")}, {-1, FourCC("main")}};
  PanelTestHost host(EmptyMovie());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.selection);
    if (row.selection == -1) {
      // Scoped to this branch, so the write lock is released before the settings are built.
      ScopedWriteLock lock(host.Panel());
      host.RequireView("profile_popup").RemoveVariable(FourCC("sele"));
    } else {
      host.Choose("profile_popup", row.selection);
    }
    EXPECT_EQ(uint32_t(VideoOf(host.BuiltSettings()).AsInt32(FourCC("mpro"), 0)), row.profile);
  }
}

// The match with "None" is exact: another case or a trailing space counts as a real compressor.
// Row 3 selects the item without 'cmd.', row 9 lies past the four items; both leave 'mcon' out yet
// keep 'momp' true.
TEST(BuildSettings, CompressorNoneClearsMompAndNoSelectionLeavesMconOut) {
  PanelTestHost host(EmptyMovie());
  GiveItems(host, "audio_compressor_popup", {"None", "none", "None ", nullptr});
  struct Row {
    int32_t selection;
    const char* compressor;  // null: no 'mcon'
    bool used;
  };
  const Row rows[] = {{0, "None", false},
                      {1, "none", true},
                      {2, "None ", true},
                      {3, nullptr, true},
                      {9, nullptr, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.selection);
    host.Choose("audio_compressor_popup", row.selection);
    // A record of its own instead of a reference, so it does not depend on how long the built
    // movie lives.
    const zRecord audio = AudioOf(host.BuiltSettings());
    if (row.compressor != nullptr) {
      EXPECT_STREQ(audio.AsCString(FourCC("mcon"), "", nullptr), row.compressor);
    } else {
      EXPECT_FALSE(audio.ExistsName(FourCC("mcon")));
    }
    EXPECT_EQ(audio.AsBool(FourCC("momp"), !row.used), row.used);
  }
}

// 128 is also the value written when the control is missing, so it is index 0, with 16, that
// proves the number is taken from the item.
TEST(BuildSettings, BitRateComesFromTheSelectedItem) {
  PanelTestHost host(EmptyMovie());
  EXPECT_EQ(AudioOf(host.BuiltSettings()).AsInt32(FourCC("mtbr"), 0), 128);
  host.Choose("config_mp4_bit_rate", 0);
  EXPECT_EQ(AudioOf(host.BuiltSettings()).AsInt32(FourCC("mtbr"), 0), 16);
  host.Choose("config_mp4_bit_rate", 21);
  EXPECT_EQ(AudioOf(host.BuiltSettings()).AsInt32(FourCC("mtbr"), 0), 128);
  GiveItems(host, "config_mp4_bit_rate", {""});
  host.Choose("config_mp4_bit_rate", 0);
  EXPECT_EQ(AudioOf(host.BuiltSettings()).AsInt32(FourCC("mtbr"), -1), 0);
}

TEST(BuildSettings, SampleRateGivesRateAndTimeScale) {
  PanelTestHost host(EmptyMovie());
  // Matching both keys as one piece also checks that 'tmsc' directly follows 'msmr'.
  EXPECT_THAT(Variables(AudioOf(host.BuiltSettings())),
              testing::HasSubstr("msmr=44100 tmsc=44100"));
  host.Choose("audio_rate_popup", 1);
  const zRecord audio = AudioOf(host.BuiltSettings());
  // Index 1 yields zero in both keys instead of leaving them out.
  EXPECT_EQ(audio.AsInt32(FourCC("msmr"), -1), 0);
  EXPECT_EQ(audio.AsInt32(FourCC("tmsc"), -1), 0);
}

// Without controls, keys such as 'mwid', 'mcon' and 'qt_quality' are left out, while switches,
// rates and profile get fixed fallbacks. The packetizer keys still come through because they are
// taken from the stored track. They appear with the code first although the size was stored first,
// so the build sets the order.
TEST(BuildSettings, EveryControlMissingGivesTheFixedTracks) {
  zRecord video = MakeTrack(FourCC("vido"));
  video.SetInt32("qt_max_packet_size", 1500, kChangeOrdinary);
  video.SetInt32("qt_packetizer_4cc", int32_t(FourCC("rtp ")), kChangeOrdinary);
  video.SetCString("qt_specific", "host data", kChangeOrdinary);
  PanelOptions options;
  // The macro has to expand to a string literal, as it is joined to the path at compile time.
  options.guiFolder = FERRULE_SOURCE_DIR "/tests/panel/fixtures";
  options.guiFile = "no_controls.xml";
  PanelTestHost host(MakeMovie(&video, nullptr), options);
  const zRecord movie = host.BuiltSettings();
  EXPECT_EQ(Variables(VideoOf(movie)),
            "qt_packetizer_4cc='rtp ' qt_max_packet_size=1500 type='vido' mena=false mfps=0.0 "
            "tmsc=0 mcol='rgb ' mpro='main' momp=true");
  EXPECT_EQ(Variables(AudioOf(movie)),
            "type='audo' mena=false mcha=2 msmr=0 tmsc=0 mtbr=128 momp=true");
}

// The whole text is compared, so a key that is added, dropped or moved fails. The host's
// "qt_specific" and "host_note" must not appear, and the audio track carries over its packet size
// alone, with no packetizer code beside it.
TEST(BuildSettings, FullPanelWritesEveryKeyInOrderAndNothingOfTheHost) {
  zRecord video = MakeTrack(FourCC("vido"));
  video.SetCString("qt_specific", "host data", kChangeOrdinary);
  video.SetCString("host_note", "kept by the host only", kChangeOrdinary);
  zRecord audio = MakeTrack(FourCC("audo"));
  audio.SetInt32("qt_max_packet_size", 1400, kChangeOrdinary);
  audio.SetCString("qt_specific", "host data", kChangeOrdinary);
  PanelTestHost host(MakeMovie(&video, &audio));
  const zRecord movie = host.BuiltSettings();
  EXPECT_EQ(Variables(VideoOf(movie)),
            "type='vido' mena=false mwid=320 mhei=240 mcon=H.264 qt_quality=512 "
            "qt_kfe_enabled=false qt_kfe=0 qt_ldr_enabled=false qt_limitdr=0 "
            "qt_hard_limit=false qt_lock_ar=false mfps=15.0 tmsc=1500 mcol='rgb ' mpro='main' "
            "momp=true");
  EXPECT_EQ(Variables(AudioOf(movie)),
            "qt_max_packet_size=1400 type='audo' mena=false mcon=MPEG 4 Low Complexity AAC "
            "mbps=16 mcha=2 msmr=44100 tmsc=44100 mtbr=128 momp=true");
}

// Presence decides, not value: a stored code of 0 is still copied. The audio track gets neither
// key because nothing is stored for it, so the video values must not leak across.
TEST(BuildSettings, PacketizerKeysComeFromTheStoredTrackOfEachType) {
  zRecord video = MakeTrack(FourCC("vido"));
  video.SetInt32("qt_packetizer_4cc", 0, kChangeOrdinary);
  video.SetInt32("qt_max_packet_size", 1438, kChangeOrdinary);
  PanelTestHost host(MakeMovie(&video, nullptr));
  const zRecord movie = host.BuiltSettings();
  EXPECT_EQ(VideoOf(movie).AsInt32("qt_packetizer_4cc", -1), 0);
  EXPECT_EQ(VideoOf(movie).AsInt32("qt_max_packet_size", -1), 1438);
  EXPECT_FALSE(AudioOf(movie).ExistsName("qt_packetizer_4cc"));
  EXPECT_FALSE(AudioOf(movie).ExistsName("qt_max_packet_size"));
}

}  // namespace
