// The frame-rate combo, row by row in both directions: a stored 'mfps' selects its own row,
// and that row reads back as the same 'mfps' and its 'tmsc'.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "loom/glass_locks.h"
#include "loom/popup_access.h"
#include "panel_test_host.h"
#include "sill/fourcc.h"

namespace {

struct FrameRateRow {
  int32_t index;
  const char* text;  // the item's label and "fps"
  float fps;
  int32_t timeScale;
};

const FrameRateRow kRows[] = {
    {0, "1", 1.0f, 100},     {1, "2", 2.0f, 200},         {2, "5", 5.0f, 500},
    {3, "6.25", 6.25f, 625}, {4, "7.5", 7.5f, 750},       {5, "8.33", 8.33f, 833},
    {6, "10", 10.0f, 1000},  {7, "12", 12.0f, 1200},      {8, "12.5", 12.5f, 1250},
    {9, "15", 15.0f, 1500},  {10, "23.98", 23.98f, 2398}, {11, "24", 24.0f, 2400},
    {12, "25", 25.0f, 2500}, {13, "29.97", 29.97f, 2997}, {14, "30", 30.0f, 3000},
};

// The ways a host's record can hold a rate: as a float, as decimal text, and, for a whole
// rate, as an int32.
struct Stored {
  const char* label;
  bool (*fits)(const FrameRateRow&);
  void (*store)(zRecord& video, const FrameRateRow&);
};

const Stored kStoredForms[] = {
    {"float", [](const FrameRateRow&) { return true; },
     [](zRecord& video, const FrameRateRow& row) {
       video.SetFloat(FourCC("mfps"), row.fps, kChangeOrdinary);
     }},
    {"text", [](const FrameRateRow&) { return true; },
     [](zRecord& video, const FrameRateRow& row) {
       video.SetCString(FourCC("mfps"), row.text, kChangeOrdinary);
     }},
    {"int32", [](const FrameRateRow& row) { return std::floor(row.fps) == row.fps; },
     [](zRecord& video, const FrameRateRow& row) {
       video.SetInt32(FourCC("mfps"), int32_t(row.fps), kChangeOrdinary);
     }},
};

int32_t Selection(PanelTestHost& host) {
  return host.RequireView("video_fps_combo").AsInt32(FourCC("sele"), -1);
}

const zRecord& VideoOf(const zRecord& movie) {
  return *movie.FirstChild();
}

TEST(FrameRateTable, EveryStoredRateSelectsItsRowAndReadsBackUnchanged) {
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  for (const Stored& form : kStoredForms) {
    for (const FrameRateRow& row : kRows) {
      if (!form.fits(row)) continue;
      SCOPED_TRACE(std::string(form.label) + " " + row.text);
      zRecord video = MakeTrack(FourCC("vido"));
      form.store(video, row);
      host.Panel().ApplySettings(MakeMovie(&video, nullptr));
      EXPECT_EQ(Selection(host), row.index);

      const zRecord movie = host.BuiltSettings();
      EXPECT_EQ(VideoOf(movie).AsFloat(FourCC("mfps"), -1.0f), row.fps);
      EXPECT_EQ(VideoOf(movie).AsInt32(FourCC("tmsc"), -1), row.timeScale);
    }
  }
}

TEST(FrameRateTable, EveryItemIsLabelledWithItsRate) {
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  ScopedReadLock lock(host.Panel());
  PopupAccess popup(host.Panel().ViewFindByName("video_fps_combo"));
  ASSERT_TRUE(popup);
  const zRecord* item = popup->Menu().FirstChild();
  for (const FrameRateRow& row : kRows) {
    SCOPED_TRACE(row.text);
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->AsCString(FourCC("titl"), "", nullptr), row.text);
    EXPECT_STREQ(item->AsCString("fps", "", nullptr), row.text);
    item = item->NextSibling();
  }
  EXPECT_EQ(item, nullptr) << "more items than rates";
}

// The items are copied from one menu that every panel of the process shares: a host that
// writes an item of one panel's combo in place changes neither that menu nor another panel.
TEST(FrameRateTable, AnItemWrittenInOnePanelLeavesTheNextPanelsItems) {
  PanelTestHost first(MakeMovie(nullptr, nullptr));
  first.Choose("video_fps_combo", 0);
  {
    ScopedWriteLock lock(first.Panel());
    PopupAccess popup(first.Panel().ViewFindByName("video_fps_combo"));
    ASSERT_TRUE(popup);
    zRecord* item = popup->SelectedItem();
    ASSERT_NE(item, nullptr);
    item->SetCString(FourCC("titl"), "edited", kChangeOrdinary);
    item->SetCString("fps", "99", kChangeOrdinary);
  }
  PanelTestHost second(MakeMovie(nullptr, nullptr));
  ScopedReadLock lock(second.Panel());
  PopupAccess popup(second.Panel().ViewFindByName("video_fps_combo"));
  ASSERT_TRUE(popup);
  const zRecord* item = popup->Menu().FirstChild();
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->AsCString(FourCC("titl"), "", nullptr), "1");
  EXPECT_STREQ(item->AsCString("fps", "", nullptr), "1");
}

}  // namespace
