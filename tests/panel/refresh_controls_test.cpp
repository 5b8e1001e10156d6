// Settings to controls: what every control shows after RefreshControls.
#include <gtest/gtest.h>

#include <string>

#include "loom/glass_locks.h"
#include "loom/popup_access.h"
#include "panel_test_host.h"
#include "sill/fourcc.h"

namespace {

// A control's property as the text form writes it, "-" when it is missing.
std::string Shown(PanelTestHost& host, const char* view, const char* property) {
  // RequireView already fails the test for a missing view, so "-" means the view exists without
  // the property. The result is copied before `text` goes out of scope.
  zString text;
  return host.RequireView(view).AsCString(property, "-", &text);
}

// Values are compared as text, so a number must be written as the text form prints it: a float 1
// is "1.0", an integer 1 is "1".
struct Expectation {
  const char* view;
  const char* property;
  const char* value;
};

void ExpectShown(PanelTestHost& host, std::initializer_list<Expectation> expectations) {
  for (const Expectation& expected : expectations) {
    EXPECT_EQ(Shown(host, expected.view, expected.property), expected.value)
        << expected.view << " " << expected.property;
  }
}

// Takes the read lock itself; the callers here hold no lock. A view without a popup counts as 0,
// like an empty one.
size_t ItemCount(PanelTestHost& host, const char* view) {
  ScopedReadLock lock(host.Panel());
  PopupAccess popup(host.Panel().ViewFindByName(view));
  return popup ? popup->Menu().ChildCount() : 0;
}

const std::initializer_list<Expectation> kVideoDefaults = {{"video_compressor_popup", "sele", "0"},
                                                           {"video_fps_combo", "sele", "9"},
                                                           {"video_width", "text", "320"},
                                                           {"video_height", "text", "240"},
                                                           {"video_quality", "valu", "0.5"},
                                                           {"profile_popup", "sele", "1"},
                                                           {"lock_aspect", "valu", "0"}};
// The bit-rate popup has 21 items, so 13 lies inside the list, and a refresh that merely picked
// the first item would fail here.
const std::initializer_list<Expectation> kAudioDefaults = {{"audio_compressor_popup", "sele", "0"},
                                                           {"audio_rate_popup", "sele", "0"},
                                                           {"audio_bps_8", "valu", "0"},
                                                           {"audio_bps_16", "valu", "1"},
                                                           {"audio_channels_1", "valu", "0"},
                                                           {"audio_channels_2", "valu", "1"},
                                                           {"config_mp4_bit_rate", "sele", "13"}};

// Marks the key-frame and data-rate controls so a test can see that a refresh left them.
void MarkKeyFrameAndDataRate(PanelTestHost& host) {
  // Each control gets a value that a reset to 0 or to empty text would change. kMarked repeats
  // these values, so change both together.
  host.Check("kf_every_cb", 1);
  host.Type("key_frame_every", "77");
  host.Check("limit_dr_cb", 1);
  host.Type("limit_data_rate", "999");
  host.Check("qt_hardlimit_datarate", 1);
}
const std::initializer_list<Expectation> kMarked = {{"kf_every_cb", "valu", "1"},
                                                    {"key_frame_every", "text", "77"},
                                                    {"limit_dr_cb", "valu", "1"},
                                                    {"limit_data_rate", "text", "999"},
                                                    {"qt_hardlimit_datarate", "valu", "1"}};

// With neither track in the record both show as on; once one track is present, the absent one
// shows as off, as the next two tests check. Construction already fills the controls, so the marks
// are set afterwards and a further refresh is run over them.
TEST(RefreshControls, RecordWithoutTracksShowsDefaultsWithBothTracksOn) {
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  MarkKeyFrameAndDataRate(host);
  host.Panel().RefreshControls();
  ExpectShown(host, {{"video_enabled", "valu", "1"}, {"audio_enabled", "valu", "1"}});
  ExpectShown(host, kVideoDefaults);
  ExpectShown(host, kAudioDefaults);
  ExpectShown(host, kMarked);
  ExpectShown(host, {{"audio_rate_popup", "sele", "0"}});
  EXPECT_EQ(ItemCount(host, "audio_rate_popup"), 1u);
}

TEST(RefreshControls, VideoOnlyRecordSwitchesAudioOffWithAudioDefaults) {
  zRecord video = MakeTrack(FourCC("vido"));
  video.SetBool(FourCC("mena"), true, kChangeOrdinary);
  PanelTestHost host(MakeMovie(&video, nullptr));
  ExpectShown(host, {{"video_enabled", "valu", "1"}, {"audio_enabled", "valu", "0"}});
  ExpectShown(host, kAudioDefaults);
}

TEST(RefreshControls, AudioOnlyRecordShowsVideoDefaultsAndKeepsKeyFrameControls) {
  zRecord audio = MakeTrack(FourCC("audo"));
  audio.SetBool(FourCC("mena"), true, kChangeOrdinary);
  PanelTestHost host(MakeMovie(nullptr, &audio));
  MarkKeyFrameAndDataRate(host);
  host.Panel().ApplySettings(MakeMovie(nullptr, &audio));
  ExpectShown(host, {{"video_enabled", "valu", "0"}, {"audio_enabled", "valu", "1"}});
  ExpectShown(host, kVideoDefaults);
  ExpectShown(host, kMarked);
}

TEST(RefreshControls, FrameRateSelectsOnlyAnExactRow) {
  struct Row {
    float fps;
    const char* selection;
  };
  // There is no nearest match: 30000/1001 is about 29.97003, which as a float differs from 29.97f,
  // so it falls back to row 0 instead of 13. 30.0 is row 14, the last of 15, and follows the
  // misses to show that a fallback does not stick.
  const Row rows[] = {{29.97f, "13"},         {15.0f, "9"}, {8.33f, "5"}, {30000.0f / 1001, "0"},
                      {24000.0f / 1001, "0"}, {60.0f, "0"}, {1.0f, "0"},  {30.0f, "14"}};
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fps);
    zRecord video = MakeTrack(FourCC("vido"));
    video.SetFloat(FourCC("mfps"), row.fps, kChangeOrdinary);
    host.Panel().ApplySettings(MakeMovie(&video, nullptr));
    ExpectShown(host, {{"video_fps_combo", "sele", row.selection}});
  }
}

TEST(RefreshControls, VideoKeysMapToControls) {
  struct Row {
    const char* key;
    int32_t value;
    Expectation shown;
  };
  // Quality is the stored value over 1024 and is not clamped, so 2048 gives 2.0. A 0 in qt_kfe or
  // qt_limitdr shows as empty text, while a negative qt_limitdr is shown as it is. Profile codes
  // are case-sensitive: 'HIGH' falls back to item 1.
  const Row rows[] = {{"mpro", int32_t(FourCC("high")), {"profile_popup", "sele", "2"}},
                      {"mpro", int32_t(FourCC("base")), {"profile_popup", "sele", "0"}},
                      {"mpro", 0, {"profile_popup", "sele", "1"}},
                      {"mpro", int32_t(FourCC("HIGH")), {"profile_popup", "sele", "1"}},
                      {"qt_kfe", 0, {"key_frame_every", "text", ""}},
                      {"qt_kfe", 30, {"key_frame_every", "text", "30"}},
                      {"qt_limitdr", 0, {"limit_data_rate", "text", ""}},
                      {"qt_limitdr", -30, {"limit_data_rate", "text", "-30"}},
                      {"qt_quality", 1024, {"video_quality", "valu", "1.0"}},
                      {"qt_quality", 0, {"video_quality", "valu", "0.0"}},
                      {"qt_quality", 2048, {"video_quality", "valu", "2.0"}},
                      {"mwid", 321, {"video_width", "text", "321"}}};
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.key << " " << row.value);
    zRecord video = MakeTrack(FourCC("vido"));
    video.SetInt32(row.key, row.value, kChangeOrdinary);
    host.Panel().ApplySettings(MakeMovie(&video, nullptr));
    ExpectShown(host, {row.shown});
  }
}

// The defaults of 16 bits and 2 channels stand in only for missing values. A stored value that has
// no button turns both buttons off, so the panel does not show a setting the record does not hold.
TEST(RefreshControls, AudioValuesWithoutAButtonLeaveBothButtonsOff) {
  zRecord audio = MakeTrack(FourCC("audo"));
  audio.SetInt32(FourCC("mcha"), 6, kChangeOrdinary);
  audio.SetInt32(FourCC("mbps"), 24, kChangeOrdinary);
  PanelTestHost host(MakeMovie(nullptr, &audio));
  ExpectShown(host, {{"audio_bps_8", "valu", "0"},
                     {"audio_bps_16", "valu", "0"},
                     {"audio_channels_1", "valu", "0"},
                     {"audio_channels_2", "valu", "0"}});
}

// 321 by 240 is not 4:3, the ratio at which a typed width of 640 gives 480 in setup_test.cpp. If
// filling the fields ran the size handlers, one size could be recomputed from the other.
TEST(RefreshControls, LockedOddSizeIsShownAsStoredWithoutRunningHandlers) {
  zRecord video = MakeTrack(FourCC("vido"));
  video.SetInt32(FourCC("mwid"), 321, kChangeOrdinary);
  video.SetInt32(FourCC("mhei"), 240, kChangeOrdinary);
  video.SetBool("qt_lock_ar", true, kChangeOrdinary);
  // The stored code is the witness for the compressor popup: setup_test.cpp uses the same variable
  // to see whether choosing a compressor still runs a handler.
  video.SetInt32("qt_packetizer_4cc", int32_t(FourCC("rtp ")), kChangeOrdinary);
  PanelTestHost host(MakeMovie(&video, nullptr));
  host.Panel().RefreshControls();
  ExpectShown(host, {{"video_width", "text", "321"},
                     {"video_height", "text", "240"},
                     {"lock_aspect", "valu", "1"}});
  zRecord* stored = nullptr;
  host.Panel().FindTracks(&stored, nullptr);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(uint32_t(stored->AsInt32("qt_packetizer_4cc", 0)), FourCC("rtp "));
}

// Construction has already filled the popups, so a refresh that simply appended would take the
// single-item ones from 1 to 4 here.
TEST(RefreshControls, RepeatedRefreshesAddNoItems) {
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  for (int i = 0; i < 3; ++i) host.Panel().RefreshControls();
  EXPECT_EQ(ItemCount(host, "video_compressor_popup"), 1u);
  EXPECT_EQ(ItemCount(host, "audio_compressor_popup"), 1u);
  EXPECT_EQ(ItemCount(host, "video_fps_combo"), 15u);
  EXPECT_EQ(ItemCount(host, "audio_rate_popup"), 1u);
  EXPECT_EQ(ItemCount(host, "config_mp4_bit_rate"), 21u);
}

// Every panel's combo and bit-rate popup get items of their own: an edit in one panel's
// items shows in no other panel opened after it.
TEST(RefreshControls, ItemsEditedInOnePanelLeaveTheNextPanelsAlone) {
  // The title is copied into a std::string while the read lock is still held, because the item it
  // belongs to may change once the lock is gone.
  const auto firstTitle = [](PanelTestHost& host, const char* view) {
    ScopedReadLock lock(host.Panel());
    PopupAccess popup(&host.RequireView(view));
    return std::string(popup->Menu().FirstChild()->AsCString(FourCC("titl"), "", nullptr));
  };
  for (const char* view : {"video_fps_combo", "config_mp4_bit_rate"}) {
    SCOPED_TRACE(view);
    PanelTestHost edited(MakeMovie(nullptr, nullptr));
    const std::string title = firstTitle(edited, view);
    {
      ScopedWriteLock lock(edited.Panel());
      PopupAccess popup(&edited.RequireView(view));
      popup->Menu().FirstChild()->SetCString(FourCC("titl"), "edited", kChangeSilent);
    }
    // Proves that the edit took hold; otherwise the last check would pass with nothing changed.
    // `edited` stays open while `next` is built, so shared items would show.
    EXPECT_EQ(firstTitle(edited, view), "edited");
    PanelTestHost next(MakeMovie(nullptr, nullptr));
    EXPECT_EQ(firstTitle(next, view), title);
  }
}

TEST(RefreshControls, UnknownCompressorNamesStillSelectTheCatalogueEntry) {
  zRecord video = MakeTrack(FourCC("vido"));
  video.SetCString(FourCC("mcon"), "Some Other Codec", kChangeOrdinary);
  zRecord audio = MakeTrack(FourCC("audo"));
  audio.SetCString(FourCC("mcon"), "None", kChangeOrdinary);
  PanelTestHost host(MakeMovie(&video, &audio));
  ExpectShown(host,
              {{"video_compressor_popup", "sele", "0"}, {"audio_compressor_popup", "sele", "0"}});
  // The unknown names do not survive the round: the build writes the name of the selected entry,
  // so "Some Other Codec" comes back as "H.264".
  const zRecord movie = host.BuiltSettings();
  EXPECT_STREQ(movie.FirstChild()->AsCString(FourCC("mcon"), "", nullptr), "H.264");
  EXPECT_STREQ(movie.LastChild()->AsCString(FourCC("mcon"), "", nullptr),
               "MPEG 4 Low Complexity AAC");
}

TEST(RefreshControls, NullAudioCompressorNameTouchesNothing) {
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  // This popup has a single item, which makes 5 a marker: selecting the real entry would move it
  // to 0.
  host.Choose("audio_compressor_popup", 5);
  {
    ScopedWriteLock lock(host.Panel());
    host.Panel().SelectAudioCompressor(nullptr);
  }
  ExpectShown(host, {{"audio_compressor_popup", "sele", "5"}});
  EXPECT_EQ(ItemCount(host, "audio_compressor_popup"), 1u);
}

TEST(RefreshControls, SettingsRecordIsTheHostsCopy) {
  zRecord video = MakeTrack(FourCC("vido"));
  video.SetInt32(FourCC("mwid"), 640, kChangeOrdinary);
  // Allocated with new so that it can be destroyed while the panel lives. Had the panel kept a
  // reference to the caller's record, the refresh would read freed memory.
  zRecord* settings = new zRecord(MakeMovie(&video, nullptr));
  PanelTestHost host(*settings);
  delete settings;
  host.Panel().RefreshControls();
  ExpectShown(host, {{"video_width", "text", "640"}});
}

}  // namespace
