// The export-GUI interface of the plug-in object, driven as a host drives it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "loom/glass_locks.h"
#include "loom/phoenix.h"
#include "loom/purse.h"
#include "loom/shown_glass.h"
#include "panel_test_host.h"
#include "plugin/ferrule_plugin.h"
#include "sill/fourcc.h"

namespace {

const char* const kResources = FERRULE_SOURCE_DIR "/resources";

// Shows what CreateGUI hands over (ShownGlass: attach, AddHandlers) and takes it down at the
// end, as a host does.
class ExportHost {
 public:
  // Members are built in the order of their declaration, not of this list: purse_ is given the
  // address of resources_, so resources_ has to stay declared before it.
  ExportHost() : resources_(kResources), purse_(&resources_, nullptr) {
    plugin_ = new ferrule();
    void* out = nullptr;
    // The interface pointer counts as a reference of its own beside the one from new, which is why
    // the destructor releases both.
    EXPECT_EQ(plugin_->QueryInterface(kExportGUIInterfaceName, &out), 0);
    gui_ = static_cast<moXIExportGUI*>(out);
  }
  ~ExportHost() {
    shown_.clear();  // the panels go before the plug-in object
    gui_->Release();
    plugin_->Release();
  }
  ExportHost(const ExportHost&) = delete;
  ExportHost& operator=(const ExportHost&) = delete;

  moXIExportGUI& Gui() { return *gui_; }

  // CreateGUI over `purse`; a panel made is attached and set up.
  long Create(const zRecord& settings, uint32_t flags, ePurse& purse, eView** view,
              eGlass** panel) {
    const long status = gui_->CreateGUI(settings, flags, phoenix_, purse, nullptr, view, panel);
    // Ownership passes to shown_ only on kExportOk. After a failure *panel may still be what the
    // caller put there, such as a panel that shown_ already owns, and adopting it would delete it
    // twice.
    if (status == kExportOk) {
      shown_.emplace_back(std::unique_ptr<eGlass>(*panel), std::unique_ptr<eView>(*view));
    }
    return status;
  }
  // The short form for tests that expect success. The result is null when no panel was made and
  // also when the panel is not a QTExportGlass, so callers assert on it before use. The panel
  // stays owned by this host.
  QTExportGlass* Create(const zRecord& settings, uint32_t flags = 0) {
    eView* view = nullptr;
    eGlass* panel = nullptr;
    EXPECT_EQ(Create(settings, flags, purse_, &view, &panel), kExportOk);
    EXPECT_NE(view, nullptr);
    return dynamic_cast<QTExportGlass*>(panel);
  }

 private:
  eResources resources_;
  ePurse purse_;
  ePhoenix phoenix_;
  ferrule* plugin_ = nullptr;
  moXIExportGUI* gui_ = nullptr;
  std::vector<ShownGlass<>> shown_;
};

zRecord MovieOfWidth(int32_t width) {
  zRecord video = MakeTrack(FourCC("vido"));
  video.SetInt32(FourCC("mwid"), width, kChangeOrdinary);
  return MakeMovie(&video, nullptr);
}

// The 'mwid' of the video track that GetSettings gives; -1 on failure.
int32_t WidthThroughGui(moXIExportGUI& gui) {
  // A movie without a video track and a video track without 'mwid' give -1 too, so a test that
  // expects a real width cannot pass on a missing one.
  zRecord movie;
  if (gui.GetSettings(movie) != kExportOk) return -1;
  for (const zRecord* track = movie.FirstChild(); track != nullptr; track = track->NextSibling()) {
    if (track->AsInt32(FourCC("type"), 0) == int32_t(FourCC("vido"))) {
      return track->AsInt32(FourCC("mwid"), -1);
    }
  }
  return -1;
}

TEST(ExportGui, WithoutPanelGetAndSetReportNoPanel) {
  ExportHost host;
  moXIExportGUI& gui = host.Gui();
  EXPECT_TRUE(gui.HasGUI());
  zRecord untouched;
  untouched.SetInt32("mine", 1, kChangeOrdinary);
  // The text taken before the call shows that a refused GetSettings leaves the caller's record as
  // it was.
  const std::string before = Text(untouched);
  EXPECT_EQ(gui.GetSettings(untouched), kExportNoPanel);
  EXPECT_EQ(Text(untouched), before);
  EXPECT_EQ(gui.SetSettings(MovieOfWidth(640)), kExportNoPanel);

  QTExportGlass* panel = host.Create(MovieOfWidth(640));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(WidthThroughGui(gui), 640);

  int ignored = 0;
  // The first argument is non-null here and null in the later call that puts the panel back: the
  // second argument alone decides whether there is a panel.
  gui.SetPanel(&ignored, nullptr);
  EXPECT_TRUE(gui.HasGUI());
  EXPECT_EQ(gui.GetSettings(untouched), kExportNoPanel);
  EXPECT_EQ(untouched.ChildCount(), 0u);
  EXPECT_EQ(gui.SetSettings(MovieOfWidth(800)), kExportNoPanel);

  gui.SetPanel(nullptr, panel);
  // Still 640, not 800: the SetSettings made while no panel was set did not reach the detached
  // panel.
  EXPECT_EQ(WidthThroughGui(gui), 640);
}

TEST(ExportGui, SetSettingsIsShownAndReadBack) {
  ExportHost host;
  QTExportGlass* panel = host.Create(MovieOfWidth(640));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(host.Gui().SetSettings(MovieOfWidth(1280)), kExportOk);
  EXPECT_EQ(WidthThroughGui(host.Gui()), 1280);
  // The read lock is held for as long as the pointer into the panel's view tree is in use.
  panel->LockRead();
  const eView* field = panel->ViewFindByName("video_width");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->AsInt32(FourCC("text"), 0), 1280);
  panel->UnlockRead();
}

TEST(ExportGui, CreationFlagsChooseTheModes) {
  // Bit 0x4 turns the packetizer mode from 1 to 2 and bit 0x8 does the same for the aspect mode.
  // The other rows show that no other bit matters: 0xFFFFFFF3 has every bit but these two and
  // still gives 1 and 1, while 0x80000008 gives 1 and 2 just as 0x8 does.
  const struct {
    uint32_t flags;
    int32_t packetizerMode;
    int32_t aspectMode;
  } cases[] = {
      {0x0, 1, 1},        {0x4, 2, 1},        {0x8, 1, 2},       {0xC, 2, 2},
      {0xFFFFFFF3, 1, 1}, {0xFFFFFFFF, 2, 2}, {0x1 | 0x4, 2, 1}, {0x80000008, 1, 2},
  };
  ExportHost host;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    QTExportGlass* panel = host.Create(MakeMovie(nullptr, nullptr), c.flags);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->PacketizerMode(), c.packetizerMode);
    EXPECT_EQ(panel->AspectMode(), c.aspectMode);
    panel->LockRead();
    // The packetizer view is there in mode 2 and absent in mode 1, so the mode is checked in the
    // built panel as well as in the getter.
    EXPECT_EQ(panel->ViewFindByName("qt_video_packetizer") != nullptr, c.packetizerMode == 2);
    panel->UnlockRead();
  }
}

TEST(ExportGui, FailedCreateKeepsTheEarlierPanel) {
  ExportHost host;
  QTExportGlass* earlier = host.Create(MovieOfWidth(640));
  ASSERT_NE(earlier, nullptr);

  // Two ways for the description to be out of reach: no resource folder at all, and a folder that
  // exists but lacks the file.
  eResources noFolder(nullptr);
  eResources noDescription(FERRULE_SOURCE_DIR "/tests/plugin");  // no "ferrule.xml"
  for (eResources* resources : {&noFolder, &noDescription}) {
    ePurse purse(resources, nullptr);
    // Both out-pointers start non-null so that the checks can tell a cleared pointer from an
    // untouched one: after the failure the view is null and the panel pointer is as it went in.
    eView* view = earlier->RootView();
    eGlass* panel = earlier;
    EXPECT_EQ(host.Create(MovieOfWidth(800), 0, purse, &view, &panel), kExportNoGUI);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(panel, earlier);
    EXPECT_EQ(WidthThroughGui(host.Gui()), 640);
  }
}

TEST(ExportGui, SecondCreateReplacesThePanelWithoutDestroyingTheFirst) {
  ExportHost host;
  QTExportGlass* first = host.Create(MovieOfWidth(640));
  QTExportGlass* second = host.Create(MovieOfWidth(800));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(WidthThroughGui(host.Gui()), 800);
  // The first panel still lives (the host destroys it): it answers with its own record.
  zRecord movie;
  // The first panel is asked directly because the interface now answers for the second one.
  first->BuildSettings(movie);
  EXPECT_EQ(movie.FirstChild()->AsInt32(FourCC("mwid"), 0), 640);
}

TEST(ExportGui, SetSettingsShowsTheBitRateMenuARebuildGives) {
  // Rows run in order on one panel, and a row's choice is made after its own check, so it tests
  // the row that follows. Row three pushes 2 channels and 128 again after item 4 was chosen: equal
  // settings must still undo the user's choice. Row four changes only the channels, row five only
  // the bit rate, and row six repeats row five after item 30 was chosen.
  const struct {
    int32_t channels;
    int32_t bitRate;
    int32_t chosen;  // the item a user chooses before the next SetSettings; -1: none
  } pushes[] = {{2, 128, -1}, {2, 128, 4}, {2, 128, -1}, {1, 128, 0}, {1, 48, 30}, {1, 48, -1}};
  ExportHost host;
  QTExportGlass* panel = host.Create(MakeMovie(nullptr, nullptr));
  ASSERT_NE(panel, nullptr);
  for (const auto& push : pushes) {
    SCOPED_TRACE(testing::Message() << push.channels << " channels, " << push.bitRate);
    zRecord audio = MakeTrack(FourCC("audo"));
    audio.SetInt32(FourCC("mcha"), push.channels, kChangeOrdinary);
    audio.SetInt32(FourCC("mtbr"), push.bitRate, kChangeOrdinary);
    EXPECT_EQ(host.Gui().SetSettings(MakeMovie(nullptr, &audio)), kExportOk);
    // The expected menu is not written out here; it comes from a rebuild for the same bit rate, so
    // the two ways of filling the menu are held to each other.
    EXPECT_EQ(BitRateMenuShown(*panel), BitRateMenuRebuilt(*panel, uint32_t(push.bitRate)));
    if (push.chosen >= 0) {
      // The lock ends with this block, before the next SetSettings enters the panel.
      ScopedWriteLock lock(*panel);
      panel->ViewFindByName("config_mp4_bit_rate")
          ->SetInt32(FourCC("sele"), push.chosen, kChangeOrdinary);
    }
  }
}

}  // namespace
