// Panel set-up and tear-down: the packetizer controls, the 16:9 label, the view handlers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "loom/patois.h"
#include "panel_test_host.h"
#include "sill/fourcc.h"

namespace {

const char* const kPacketizerViews[] = {"qt_audio_packetizer_flow", "qt_video_packetizer"};

// True when some record of the tree below `root` carries that "name".
bool TreeHoldsName(const zRecord& root, const char* name) {
  // Only descendants are compared, depth first, not the root itself. Walking the records would
  // find a view that is gone from the lookup by name but still linked in the tree.
  for (const zRecord* child = root.FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (std::strcmp(child->AsCString("name", "", nullptr), name) == 0) return true;
    if (TreeHoldsName(*child, name)) return true;
  }
  return false;
}

// addHandlers is off so that a test can look at the GUI as built and then call AddHandlers itself,
// the step that applies both modes.
PanelOptions Deferred(int32_t packetizerMode, int32_t aspectMode) {
  PanelOptions options;
  options.packetizerMode = packetizerMode;
  options.aspectMode = aspectMode;
  options.addHandlers = false;
  return options;
}

TEST(Setup, PacketizerModeOneRemovesThePacketizerControls) {
  for (int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    PanelTestHost host(MakeMovie(nullptr, nullptr), Deferred(mode, 1));
    const zRecord* root = host.Panel().RootView();
    ASSERT_NE(root, nullptr);
    // Both names are present beforehand in either mode, so their later absence is the work of
    // AddHandlers and not of the GUI description.
    for (const char* name : kPacketizerViews) ASSERT_TRUE(TreeHoldsName(*root, name)) << name;

    host.Panel().AddHandlers();
    for (const char* name : kPacketizerViews) {
      SCOPED_TRACE(name);
      EXPECT_EQ(host.View(name) != nullptr, mode == 2);
      EXPECT_EQ(TreeHoldsName(*root, name), mode == 2);
    }
    // The rest of the GUI stays.
    EXPECT_NE(host.View("audio_rate_popup"), nullptr);
    EXPECT_NE(host.View("video_width"), nullptr);
  }
}

TEST(Setup, AspectModeTwoRelabelsLockAspectFromThePatois) {
  for (int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    PanelTestHost host(MakeMovie(nullptr, nullptr), Deferred(2, mode));
    // Must be set before AddHandlers, which reads the text. ePatois::Default() is shared, so the
    // text stays set after this round.
    ePatois::Default()->SetText("lock_to_aspect_169", "Keep 16:9 (localised)");
    const std::string designed =
        host.RequireView("lock_aspect").AsCString(FourCC("titl"), "", nullptr);
    // Without this difference the check for mode 1 would pass even if the control had been
    // relabelled.
    ASSERT_NE(designed, "Keep 16:9 (localised)");

    host.Panel().AddHandlers();
    EXPECT_STREQ(host.RequireView("lock_aspect").AsCString(FourCC("titl"), "", nullptr),
                 mode == 2 ? "Keep 16:9 (localised)" : designed.c_str());
  }
}

TEST(Setup, GuiWithoutOptionalControlsSetsUpInEveryMode) {
  for (int32_t packetizerMode : {1, 2}) {
    for (int32_t aspectMode : {1, 2}) {
      SCOPED_TRACE(std::to_string(packetizerMode) + std::to_string(aspectMode));
      PanelOptions options = Deferred(packetizerMode, aspectMode);
      options.guiFolder = FERRULE_SOURCE_DIR "/tests/panel/fixtures";
      options.guiFile = "no_lock_aspect.xml";
      PanelTestHost host(MakeMovie(nullptr, nullptr), options);
      host.Panel().AddHandlers();
      EXPECT_EQ(host.Panel().HandlerCount(), 4u);
      EXPECT_EQ(host.RequireView("video_width").AsInt32(FourCC("text"), 0), 320);
      EXPECT_EQ(host.RequireView("video_height").AsInt32(FourCC("text"), 0), 240);
    }
  }
}

TEST(Setup, RemoveHandlersUnbindsAllFour) {
  zRecord video = MakeTrack(FourCC("vido"));
  video.SetInt32("qt_packetizer_4cc", 7, kChangeOrdinary);
  PanelTestHost host(MakeMovie(&video, nullptr));
  EXPECT_EQ(host.Panel().HandlerCount(), 4u);
  host.Check("lock_aspect", 1);
  host.Type("video_width", "640");
  // Shows that the handlers work before they are removed: with the lock on, width 640 sets the
  // height to 640 * 3 / 4 = 480.
  ASSERT_EQ(host.RequireView("video_height").AsInt32(FourCC("text"), 0), 480);

  host.Panel().RemoveHandlers();
  EXPECT_EQ(host.Panel().HandlerCount(), 0u);
  // At the same ratio a live handler would turn width 1000 into height 750, so 1000 by 1000 shows
  // that neither field follows the other. The stored 7 is a marker that choosing a compressor must
  // now leave alone.
  host.Type("video_width", "1000");
  host.Type("video_height", "1000");
  host.Choose("video_compressor_popup", 0);
  EXPECT_EQ(host.RequireView("video_width").AsInt32(FourCC("text"), 0), 1000);
  EXPECT_EQ(host.RequireView("video_height").AsInt32(FourCC("text"), 0), 1000);
  zRecord* stored = nullptr;
  host.Panel().FindTracks(&stored, nullptr);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->AsInt32("qt_packetizer_4cc", 0), 7);
}

TEST(Setup, RemoveViewByNameDetachesUnlinksAndIgnoresMissingViews) {
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  eView& field = host.RequireView("key_frame_every");
  zRecord* parent = field.ParentRecord();
  ASSERT_NE(parent, nullptr);
  const size_t children = parent->ChildCount();

  // These direct calls run under a write lock taken by the test. `field` is not used again after
  // the first removal; its parent was fetched beforehand so that its children can still be
  // counted.
  host.Panel().LockWrite();
  host.Panel().RemoveViewByName("key_frame_every");
  host.Panel().RemoveViewByName("key_frame_every");
  host.Panel().RemoveViewByName("no_such_view");
  host.Panel().UnlockWrite();
  EXPECT_EQ(host.View("key_frame_every"), nullptr);
  // One less, not two: the second call with the same name finds nothing and leaves the siblings
  // alone.
  EXPECT_EQ(parent->ChildCount(), children - 1);
  EXPECT_FALSE(TreeHoldsName(*host.Panel().RootView(), "key_frame_every"));
  // The rules skip it from now on.
  host.Check("kf_every_cb", 1);
  EXPECT_TRUE(host.Panel().HandleCommand("cmd_qt_kf_every"));
}

}  // namespace
