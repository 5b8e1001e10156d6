// GUI description loading, the 'rmOS' drop, and the two shipped GUI descriptions.
#include "panel/gui_description.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "loom/glass.h"
#include "loom/phoenix.h"
#include "loom/popup.h"
#include "sill/fourcc.h"
#include "sill/record_text.h"

namespace {

const zString kFixtures(FERRULE_SOURCE_DIR "/tests/panel/fixtures");
const zString kPluginDir(FERRULE_PLUGIN_DIR);

// Takes ownership of the raw record that LoadGUIDescription returns, so a test that stops at a
// failed ASSERT still frees it. A failed load stays null and compares equal to nullptr.
std::unique_ptr<zRecord> Load(const zString& folder, const char* file) {
  return std::unique_ptr<zRecord>(LoadGUIDescription(folder, file));
}

// Visits a record before its children, and siblings in their stored order. It recurses once per
// level, so it suits the shallow fixture and shipped files but not the 100000-level tree that a
// test below builds.
void ForEachRecord(const zRecord& record, const std::function<void(const zRecord&)>& visit) {
  visit(record);
  for (const zRecord* child = record.FirstChild(); child; child = child->NextSibling()) {
    ForEachRecord(*child, visit);
  }
}

// Gives one entry per record: a record without a name adds "", so the size of the list is also the
// number of records.
std::vector<std::string> NamesInOrder(const zRecord& record) {
  std::vector<std::string> names;
  ForEachRecord(record,
                [&](const zRecord& r) { names.push_back(r.AsCString("name", "", nullptr)); });
  return names;
}

// The null default keeps two cases apart: a record without the key adds nothing, while one that
// holds an empty value adds "". Repeated values collapse into one, so count() on the result is 0
// or 1.
std::set<std::string> Values(const zRecord& record, uint32_t key) {
  std::set<std::string> values;
  ForEachRecord(record, [&](const zRecord& r) {
    if (const char* value = r.AsCString(key, nullptr, nullptr)) values.insert(value);
  });
  return values;
}

// --- loading ---------------------------------------------------------------------------------

TEST(LoadGUIDescription, ReadsTheFileIntoANewRecord) {
  auto gui = Load(kFixtures, "plain.xml");
  ASSERT_NE(gui, nullptr);
  EXPECT_STREQ(gui->Tag(), "window");
  // The last two records have no name but still have to be loaded; they show up as the two empty
  // strings.
  EXPECT_EQ(NamesInOrder(*gui),
            (std::vector<std::string>{"plain", "row", "switch", "choice", "", ""}));
}

TEST(LoadGUIDescription, MissingOrBrokenFileGivesNull) {
  // "sep" is a folder among the fixtures and "" leaves only the fixtures folder itself, so both
  // test a path that exists but is not a file.
  for (const char* file : {"no_such_file.xml", "malformed.xml", "sep", ""}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(Load(kFixtures, file), nullptr);
  }
  EXPECT_EQ(Load(zString(FERRULE_SOURCE_DIR "/no_such_folder"), "plain.xml"), nullptr);
}

TEST(LoadGUIDescription, JoinsFolderAndFileWithOneSeparatorAlways) {
  zString folder(kFixtures);
  folder += "/sep";
  // The names are chosen so that a lost separator shows: "sep" and "arated.xml" would run together
  // into "separated.xml" in the fixtures folder, and the record named "joined_with_separator"
  // would not be the one loaded.
  auto joined = Load(folder, "arated.xml");
  ASSERT_NE(joined, nullptr);
  EXPECT_STREQ(joined->AsCString("name", "", nullptr), "joined_with_separator");
  // A folder that ends in a separator gets a second one, which the file system ignores.
  folder += "/";
  auto doubled = Load(folder, "arated.xml");
  ASSERT_NE(doubled, nullptr);
  EXPECT_STREQ(doubled->AsCString("name", "", nullptr), "joined_with_separator");
}

// --- dropping the elements marked "win" --------------------------------------------------------

TEST(DropRemovedElements, RemovesExactlyTheWinElementsAtEveryLevel) {
  auto gui = Load(kFixtures, "marks.xml");
  ASSERT_NE(gui, nullptr);
  DropRemovedElements(*gui);
  // Gone: level3_marked with below_marked, both neighbours, marked_below_unmarked, last_marked.
  // The top record keeps its own mark: only the elements below it are tested.
  const std::vector<std::string> kept = {
      "top",         "level1", "level2",  "level3_sibling", "after_neighbours", "upper_case",
      "capitalised", "longer", "shorter", "padded",         "other_os",         "empty_mark"};
  // Compares order as well as presence. The adjacent marked neighbours check that removing one
  // element does not make the walk skip the next, and the names from "upper_case" on check that
  // the mark has to equal "win" exactly: other case, longer, shorter and padded values stay.
  EXPECT_EQ(NamesInOrder(*gui), kept);
  EXPECT_STREQ(gui->AsCString(FourCC("rmOS"), "", nullptr), "win");
}

TEST(DropRemovedElements, LeavesARecordWithoutMarksUnchanged) {
  auto gui = Load(kFixtures, "plain.xml");
  ASSERT_NE(gui, nullptr);
  // The written text covers the whole record, so a changed value would show up here even where the
  // names stay the same.
  const std::string before = zRecordText::Write(*gui).CString();
  DropRemovedElements(*gui);
  EXPECT_EQ(zRecordText::Write(*gui).CString(), before);
}

// Builds a single chain 100000 levels deep. A walk that called itself for each level would need as
// many stack frames, so DropRemovedElements has to move through the tree in a loop.
TEST(DropRemovedElements, WalksDeepTreesWithoutRecursing) {
  zRecord top;
  zRecord* parent = &top;
  for (int depth = 0; depth < 100000; ++depth) {
    auto* child = new zRecord();
    parent->AddChild(child, zRecord::kAppend);
    parent = child;
  }
  // After the loop, parent is the deepest record. Only that one is marked, so the drop has an
  // effect only if the walk gets to the bottom.
  parent->SetCString(FourCC("rmOS"), "win", kChangeOrdinary);
  // Fetched before the drop, because the marked record is removed by it and must not be used
  // afterwards.
  zRecord* marksParent = parent->ParentRecord();
  DropRemovedElements(top);
  EXPECT_EQ(marksParent->ChildCount(), 0u);
}

// --- building ----------------------------------------------------------------------------------

class BuildGUITest : public ::testing::Test {
 protected:
  // The resources and the purse last only for this call, so the tests using it look only at what
  // the returned views hold themselves. The caller owns the tree, and null passes through as a
  // failed build.
  std::unique_ptr<eView> Build(const char* folder, const char* file) {
    eResources resources(folder);
    ePurse purse(&resources, nullptr);
    return std::unique_ptr<eView>(BuildGUI(phoenix_, purse, file));
  }
  ePhoenix phoenix_;
};

// Takes each stage in turn: no folder to look in, a file that cannot be loaded, and a well-formed
// description that the view builder refuses. Each has to end in null rather than in a partly built
// tree.
TEST_F(BuildGUITest, EveryFailureGivesNull) {
  struct Case {
    const char* what;
    const char* folder;
    const char* file;
  };
  const Case cases[] = {
      {"no plug-in folder", nullptr, "plain.xml"},
      {"missing file", kFixtures.CString(), "no_such_file.xml"},
      {"malformed file", kFixtures.CString(), "malformed.xml"},
      {"builder refuses it", kFixtures.CString(), "unbuildable.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Build(c.folder, c.file), nullptr);
  }
  // Differs from the first case above: there the resources exist but have no folder, here the
  // purse has no resources at all.
  ePurse noResources(nullptr, nullptr);
  EXPECT_EQ(BuildGUI(phoenix_, noResources, "plain.xml"), nullptr);
}

TEST_F(BuildGUITest, BuildsTheViewsWithoutTheWinElements) {
  auto root = Build(kFixtures.CString(), "marks.xml");
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->Name(), "top");
  const std::vector<std::string> names = NamesInOrder(*root);
  // The twelve views match the twelve names that the drop test keeps for the same file.
  EXPECT_EQ(names.size(), 12u);
  EXPECT_EQ(std::count(names.begin(), names.end(), "neighbour_a"), 0);
  // The one "win" left is the mark of the top record, which is not tested. The other values differ
  // from "win" in case, length or padding, or name something else, so their elements become views.
  EXPECT_EQ(Values(*root, FourCC("rmOS")),
            (std::set<std::string>{"win", "WIN", "Win", "win32", "wi", " win", "mac", ""}));
}

TEST_F(BuildGUITest, UnmarkedFileReachesTheBuilderWhole) {
  auto root = Build(kFixtures.CString(), "plain.xml");
  ASSERT_NE(root, nullptr);
  // Loading this file gives six records, but only four become views: the two nameless ones are not
  // in the view tree.
  EXPECT_EQ(NamesInOrder(*root), (std::vector<std::string>{"plain", "row", "switch", "choice"}));
}

// --- the shipped GUI descriptions -----------------------------------------------------------

struct RequiredView {
  const char* name;
  const char* kinds;  // the element names it may have, separated by blanks
};

// Where a view only has to group others, any of these four kinds will do, so the layout can change
// from one to another without failing the test.
const char* const kContainer = "window group box flow";

const RequiredView kPanelViews[] = {
    {"video_enabled", "checkbox"},
    {"video_ghost_group", kContainer},
    {"video_compressor_popup", "popup"},
    {"video_options", kContainer},
    {"profile_popup", "popup"},
    {"video_fps_combo", "combo"},
    {"video_width", "textfield"},
    {"video_height", "textfield"},
    {"lock_aspect", "checkbox"},
    {"qt_quality_flow", kContainer},
    {"video_quality", "slider"},
    {"keyframe_flow", kContainer},
    {"kf_every_cb", "checkbox"},
    {"key_frame_every", "textfield"},
    {"datarate_flow", kContainer},
    {"limit_dr_cb", "checkbox"},
    {"limit_data_rate", "textfield"},
    {"limit_bitrate_flow", kContainer},
    {"qt_hardlimit_datarate", "checkbox"},
    {"qt_video_packetizer", kContainer},
    {"audio_enabled", "checkbox"},
    {"audio_ghost_group", kContainer},
    {"audio_compressor_popup", "popup"},
    {"rate_ghost_group", kContainer},
    {"audio_rate_popup", "popup"},
    {"bps_chls_ghost_group", kContainer},
    {"audio_bps_8", "radio"},
    {"audio_bps_16", "radio"},
    {"audio_channels_1", "radio"},
    {"audio_channels_2", "radio"},
    {"config_mp4_bit_rate", "popup"},
    {"qt_audio_packetizer_flow", kContainer},
};

const RequiredView kDialogViews[] = {
    {"qt_packetizers", "popup"},
    {"qt_packet_size", "textfield"},
};

// Matches whole words by putting a blank at both ends of the list and of the kind. Without them
// "box" would be found inside "checkbox"; with them " box " is not part of " checkbox ".
bool KindIsOneOf(const eView& view, const char* kinds) {
  std::string list = std::string(" ") + kinds + " ";
  return list.find(std::string(" ") + view.KindName() + " ") != std::string::npos;
}

// The views of a shipped GUI description, attached to a glass as the host does.
class ShippedGUITest : public ::testing::Test {
 protected:
  // DetachViews hands the tree back and it is deleted here, while the glass and the purse still
  // exist. A test that never attached anything has no glass and skips this.
  void TearDown() override {
    if (glass_ != nullptr) delete glass_->DetachViews();
  }
  // Takes over root: from here on the glass holds the views, until TearDown detaches and deletes
  // them.
  void Attach(eView* root) {
    ASSERT_NE(root, nullptr);
    glass_ = std::make_unique<eGlass>(purse_);
    glass_->AttachViews(root);
  }
  // A missing view ends the check, since there is nothing left to ask about its kind. A wrong kind
  // is recorded and the remaining views are still checked.
  void ExpectViews(const RequiredView* views, size_t count) {
    for (size_t index = 0; index < count; ++index) {
      SCOPED_TRACE(views[index].name);
      eView* view = glass_->ViewFindByName(views[index].name);
      ASSERT_NE(view, nullptr);
      EXPECT_TRUE(KindIsOneOf(*view, views[index].kinds)) << view->KindName();
    }
  }
  // Looks for the commands anywhere in the tree, without tying them to a view. Since the values
  // form a set, a command that several views send still counts as 1.
  void ExpectCommands(std::initializer_list<const char*> commands) {
    const std::set<std::string> sent = Values(*glass_->RootView(), FourCC("cmd."));
    for (const char* command : commands) EXPECT_EQ(sent.count(command), 1u) << command;
  }
  // Items as the popup holds them, by 'titl'.
  std::vector<std::string> ItemTitles(const char* popupName) {
    void* out = nullptr;
    // A successful QueryInterface hands out a reference, which the Release below gives back. The
    // titles are copied into strings first, so the result does not depend on the popup.
    EXPECT_EQ(glass_->ViewFindByName(popupName)->QueryInterface(kPopupInterfaceName, &out), 0);
    auto* popup = static_cast<ePopup_XI*>(out);
    std::vector<std::string> titles;
    for (const zRecord* item = popup->Menu().FirstChild(); item; item = item->NextSibling()) {
      titles.push_back(item->AsCString(FourCC("titl"), "", nullptr));
    }
    popup->Release();
    return titles;
  }
  eView* Find(const char* name) { return glass_->ViewFindByName(name); }

  // The order of these members matters: the purse points to the resources and the glass uses the
  // purse. Members are destroyed in reverse order, so the glass goes first and the resources last.
  eResources resources_{FERRULE_PLUGIN_DIR};
  ePurse purse_{&resources_, nullptr};
  ePhoenix phoenix_;
  std::unique_ptr<eGlass> glass_;
};

TEST_F(ShippedGUITest, PanelHasEveryViewAndCommandThePanelUses) {
  Attach(BuildGUI(phoenix_, purse_, "ferrule.xml"));
  ExpectViews(kPanelViews, std::size(kPanelViews));
  ExpectCommands({"cmd_qt_limit_dr", "cmd_audio_packetizer", "cmd_video_packetizer",
                  "cmd_qt_kf_every", "cmd_qt_width", "cmd_qt_height", "cmd_qt_audio_enabled",
                  "cmd_qt_video_enabled", "cmd_cancel"});
}

// Only the profiles are fixed in the file. An item shipped in one of the other menus would stand
// beside those the panel adds at run time.
TEST_F(ShippedGUITest, PanelPopupsHoldOnlyTheProfiles) {
  Attach(BuildGUI(phoenix_, purse_, "ferrule.xml"));
  EXPECT_EQ(ItemTitles("profile_popup"), (std::vector<std::string>{"Baseline", "Main", "High"}));
  for (const char* filled : {"video_compressor_popup", "audio_compressor_popup", "video_fps_combo",
                             "audio_rate_popup", "config_mp4_bit_rate"}) {
    EXPECT_TRUE(ItemTitles(filled).empty()) << filled;  // the panel fills these
  }
}

TEST_F(ShippedGUITest, PanelControlsStartInAUsableState) {
  Attach(BuildGUI(phoenix_, purse_, "ferrule.xml"));
  ForEachRecord(*glass_->RootView(), [](const zRecord& record) {
    // The cast holds because the walk starts at a root view, and the records below it are views
    // too.
    const auto& view = static_cast<const eView&>(record);
    if (view.Kind() != eViewKind::kCheckBox && view.Kind() != eViewKind::kRadioButton) return;
    // The empty default makes a check box or radio button without any 'valu' fail as well, not
    // just one with an odd value.
    const std::string value = view.AsCString(FourCC("valu"), "", nullptr);
    EXPECT_TRUE(value == "0" || value == "1") << view.Name() << " valu " << value;
  });
  EXPECT_NE(std::strstr(Find("lock_aspect")->AsCString(FourCC("titl"), "", nullptr), "4:3"),
            nullptr);
  for (const char* radio : {"audio_bps_8", "audio_bps_16"}) {
    EXPECT_STREQ(Find(radio)->AsCString("group", "", nullptr), "audio_bps");
  }
  for (const char* radio : {"audio_channels_1", "audio_channels_2"}) {
    EXPECT_STREQ(Find(radio)->AsCString("group", "", nullptr), "audio_channels");
  }
}

TEST_F(ShippedGUITest, PanelShipsAWindowsOnlyDropThatTheBuildApplies) {
  auto raw = Load(kPluginDir, "ferrule.xml");
  ASSERT_NE(raw, nullptr);
  // Proves that the shipped file has such a mark at all; without this the check after the build
  // would pass even if nothing had been dropped.
  EXPECT_EQ(Values(*raw, FourCC("rmOS")).count("win"), 1u);
  Attach(BuildGUI(phoenix_, purse_, "ferrule.xml"));
  EXPECT_EQ(Values(*glass_->RootView(), FourCC("rmOS")).count("win"), 0u);
}

TEST_F(ShippedGUITest, PacketizerDialogHasItsViewsAndCommands) {
  auto gui = Load(kPluginDir, "ferrule_packetizer.xml");
  ASSERT_NE(gui, nullptr);
  eView* root = nullptr;
  // Builds from the loaded record directly, as the modal host of these tests does, rather than
  // through BuildGUI.
  ASSERT_EQ(phoenix_.NewGUIFromXMLRecord(purse_, *gui, &root), ePhoenix::kOk);
  Attach(root);
  ExpectViews(kDialogViews, std::size(kDialogViews));
  ExpectCommands({"cmd_okay", "cmd_cancel"});
  EXPECT_TRUE(ItemTitles("qt_packetizers").empty());  // the dialog fills it
}

}  // namespace
