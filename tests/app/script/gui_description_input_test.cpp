// Bad GUI descriptions in the plug-in folder: CreateGUI fails cleanly (-3033, no panel) or,
// when the views build, the panel sets up, answers every command, reads back a well-formed
// record and is torn down without a fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "robust_session.h"

namespace {

// The tests put their own text under this name in a copy of the plug-in folder; in the built
// folder the file is only read.
constexpr const char* kPanelFile = "ferrule.xml";
constexpr const char* kDialogFile = "ferrule_packetizer.xml";

// Read in binary, so that no line ending is changed, and through stream buffer iterators, which
// skip no blanks. If the file cannot be opened the result is empty.
std::string ShippedPanel() {
  std::ifstream file(std::filesystem::path(FERRULE_PLUGIN_DIR) / kPanelFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The window and `inner` are one level each and the loops add levels - 2 groups: for 256 that is 1
// + 254 + 1. `inner` must be a single element without children for the count to hold, and `levels`
// at least 2.
std::string Nested(int levels, const std::string& inner) {
  std::string text = "<window name=\"w\">";
  for (int i = 1; i < levels - 1; ++i) text += "<group>";
  text += inner;
  for (int i = 1; i < levels - 1; ++i) text += "</group>";
  return text + "</window>";
}

// Puts the labels in a window of its own, then adds the shipped panel from its first "<box" to the
// end, so that tail has to close the window opened here. If there were no "<box", substr would
// throw.
std::string ManyLabels(int count) {
  std::string text = "<window name=\"w\">";
  for (int i = 0; i < count; ++i) text += "<label titl=\"label " + std::to_string(i) + "\"/>";
  return text + ShippedPanel().substr(ShippedPanel().find("<box"));
}

struct GuiCase {
  const char* what;
  std::string description;
  // Handed to the session as it is; 0xC in all rows but the last.
  uint32_t flags;
  // Chooses both the expected status, 0 or -3033, and the half of the test that runs.
  bool builds;
};

// Built during static initialisation, when ShippedPanel already reads the file. The limits are
// tested from both sides: 257 levels fail and 256 build, and a comment of 16 << 20 bytes added to
// the panel passes 16 MiB. The binary row splits its literal after "\x7f", as the "E" of "ELF"
// would be read as a hex digit; its 16 bytes are 1 + 3 + 2 + 3 and the 7 of "<window".
const GuiCase kGuiCases[] = {
    {"empty", "", 0xC, false},
    {"truncated in the middle", ShippedPanel().substr(0, ShippedPanel().size() / 2), 0xC, false},
    {"binary",
     std::string("\x7f"
                 "ELF\0\0\xff\xfe\x01<window",
                 16),
     0xC, false},
    {"invalid UTF-8 in a name", "<window name=\"\xc3\x28\"/>", 0xC, true},
    {"over the 16 MiB limit", ShippedPanel() + "<!--" + std::string(16 << 20, 'x') + "-->", 0xC,
     false},
    {"large within the limit (20000 labels)", ManyLabels(20000), 0xC, true},
    {"nested deeper than 256 levels", Nested(257, "<checkbox name=\"video_enabled\"/>"), 0xC,
     false},
    {"nested 256 levels deep", Nested(256, "<checkbox name=\"video_enabled\" valu=\"1\"/>"), 0xC,
     true},
    {"an unknown element kind", "<window name=\"w\"><slidebar name=\"video_quality\"/></window>",
     0xC, false},
    {"an item outside a popup", "<window name=\"w\"><item titl=\"x\"/></window>", 0xC, false},
    {"a control without a name", "<window name=\"w\"><checkbox valu=\"1\"/></window>", 0xC, false},
    {"two views of one name",
     "<window name=\"w\"><textfield name=\"video_width\"/><textfield name=\"video_width\"/>"
     "</window>",
     0xC, false},
    {"a DTD with an entity", "<!DOCTYPE w [<!ENTITY e \"x\">]><window name=\"&e;\"/>", 0xC, false},
    {"text beside the document element", "<window name=\"w\"/>trailing", 0xC, false},
    // pugixml made &#0; a NUL that cut the title short, and took the panel.
    {"a character reference to NUL in a title",
     "<window name=\"w\"><label titl=\"Export&#0; Settings\"/></window>", 0xC, false},
    {"a character reference to a surrogate",
     "<window name=\"w\"><label titl=\"&#xD800;\"/></window>", 0xC, false},
    {"no controls at all", "<window name=\"w\"><label titl=\"nothing\"/></window>", 0xC, true},
    {"the panel's names on controls of other kinds",
     "<window name=\"w\"><label name=\"video_enabled\" valu=\"yes\"/>"
     "<checkbox name=\"video_compressor_popup\" valu=\"7\"/>"
     "<textfield name=\"video_fps_combo\" text=\"29.97\"/><slider name=\"video_width\"/>"
     "<popup name=\"video_height\"><item titl=\"x\"/></popup><combo name=\"lock_aspect\"/>"
     "<button name=\"kf_every_cb\"/><group name=\"key_frame_every\"/>"
     "<radio name=\"config_mp4_bit_rate\" valu=\"1\"/><flow name=\"audio_rate_popup\"/></window>",
     0xC, true},
    {"popups that bring odd items of their own",
     "<window name=\"w\"><popup name=\"video_compressor_popup\" sele=\"5\"><item cmd.=\"None\"/>"
     "</popup><combo name=\"video_fps_combo\" sele=\"99\"><item fps=\"nan\"/></combo>"
     "<popup name=\"config_mp4_bit_rate\" sele=\"-1\"><item mtbr=\"-1\"/></popup></window>",
     0xC, true},
    {"a root named like a packetizer control, in packetizer mode 1",
     "<window name=\"qt_video_packetizer\"><checkbox name=\"video_enabled\"/></window>", 0x0, true},
};

class GuiDescriptionInput : public testing::TestWithParam<GuiCase> {};

// The commands the panel answers, and some it does not.
void SendEveryCommand(ferrule_host::Session& session) {
  // The answers are ignored, since which commands are known depends on the description. The loop
  // after this one ends only if each cancel closes a dialog.
  for (const char* command : {"cmd_qt_limit_dr", "cmd_audio_packetizer", "cmd_video_packetizer",
                              "cmd_qt_kf_every", "cmd_qt_width", "cmd_qt_height",
                              "cmd_qt_audio_enabled", "cmd_qt_video_enabled", "CMD_CANCEL"}) {
    session.SendCommand(command);
  }
  // A packetizer command may have opened a dialog: cancel it, then the panel.
  while (session.OpenDialogCount() > 0) session.SendCommand("cmd_cancel");
  // Must come last, with no dialog left open, so that it reaches the panel itself.
  session.SendCommand("cmd_cancel");
}

TEST_P(GuiDescriptionInput, FailsCleanlyOrGivesAWorkingPanel) {
  const GuiCase& gui = GetParam();
  PluginFolderCopy folder;
  folder.Replace(kPanelFile, gui.description);
  RobustSession session(ParseRecord("<movie/>"), gui.flags, gui.builds ? 0 : -3033, folder.Path());
  if (!gui.builds) {
    EXPECT_EQ(session->Panel(), nullptr);
    zRecord settings;
    // Without a panel there is nothing to read the settings from, so this call has a status of its
    // own, different from that of the failed creation.
    EXPECT_EQ(session->GetSettings(settings), -3032);
    return;
  }
  // The rest of the test drives the panel, so it stops here if there is none.
  ASSERT_NE(session->Panel(), nullptr);
  // Read once as set up and again after the changes below, so that a fault in either state shows.
  session.ReadBack();
  session->ApplySettings(
      ParseRecord("<movie><track type=\"'vido'\" mwid=\"640\" qt_lock_ar=\"true\"/><track "
                  "type=\"'audo'\" mcha=\"1\"/></movie>"));
  // The results of this and the next call are left unchecked on purpose: in some rows the view is
  // absent or, as with the slider named "video_width", of another kind. The panel only has to
  // survive them.
  session->Type("video_width", "1920");
  // The shipped menu has 15 items, so 13 is within it, but some rows bring a menu of their own or
  // none.
  session->Choose("video_fps_combo", 13);
  session.ReadBack();
  SendEveryCommand(*session);  // ends with "cmd_cancel": the host closes the panel
  EXPECT_EQ(session->Panel(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, GuiDescriptionInput, testing::ValuesIn(kGuiCases),
                         [](const testing::TestParamInfo<GuiCase>& test) {
                           return TestName(test.param.what);
                         });

// Removes the file, where the "empty" row leaves one without content; both must end in -3033. A
// plain TEST can share the suite's name because the table's cases are registered under
// "Table/GuiDescriptionInput".
TEST(GuiDescriptionInput, MissingPanelDescriptionGivesNoPanel) {
  PluginFolderCopy folder;
  folder.Remove(kPanelFile);
  RobustSession session(ParseRecord("<movie/>"), 0xC, -3033, folder.Path());
  EXPECT_EQ(session->Panel(), nullptr);
}

// The panel with the controls that read back the values of this record.
const char* const kVideoTrackRecord =
    "<movie><track type=\"'vido'\" qt_max_packet_size=\"1000\"/><track type=\"'audo'\"/></movie>";

TEST(GuiDescriptionInput, MissingOrBrokenDialogDescriptionOpensNoDialog) {
  // Three ways to fail: no file, a text cut off inside a tag, and well-formed XML whose checkbox
  // has no name.
  for (const char* broken : {"", "<window name=\"d\"><popup", "<window><checkbox/></window>"}) {
    SCOPED_TRACE(broken);
    PluginFolderCopy folder;
    // The empty text stands for a missing file, so the file is removed and not replaced.
    if (broken[0] == '\0') {
      folder.Remove(kDialogFile);
    } else {
      folder.Replace(kDialogFile, broken);
    }
    // Creation is expected to give 0, because the panel's own description is intact; the dialog's
    // file matters only at the click.
    RobustSession session(ParseRecord(kVideoTrackRecord), 0xC, 0, folder.Path());
    // The click itself succeeds; the failure shows only in the count of open dialogs.
    EXPECT_TRUE(session->Click("video_packetizer_button").ok());
    EXPECT_EQ(session->OpenDialogCount(), 0u);
    // The value from the given record must outlive the failed dialog, and the attribute checked
    // next, which that record does not have, must not appear.
    EXPECT_EQ(session.Video("qt_max_packet_size"), "1000");
    EXPECT_EQ(session.Video("qt_packetizer_4cc"), "missing");
  }
}

}  // namespace
