// What a user can type, slide, choose and send: values beyond every range, text that is no
// number, indices past the menus, unknown and case-changed commands. Each reads back as a
// well-formed record with the values below; commands the panel does not know change nothing.
#include <gtest/gtest.h>

#include <string>

#include "robust_session.h"

namespace {

// Both tracks, the aspect lock on (4:3 with the flags below).
const char* const kStart =
    "<movie><track type=\"'vido'\" mena=\"true\" mwid=\"640\" mhei=\"480\" qt_lock_ar=\"true\" "
    "qt_packetizer_4cc=\"'rtp '\" qt_max_packet_size=\"1438\"/>"
    "<track type=\"'audo'\" mena=\"true\"/></movie>";
constexpr uint32_t kFlags = 0x4;  // packetizer controls kept, aspect mode 1 (4:3)

enum class Edit { kType, kSlide, kChoose, kSet };

struct EditCase {
  Edit edit;
  const char* view;
  const char* value;     // the text typed, the slider value, the index, or "KEY LITERAL"
  const char* readKey;   // a key of the video track read back (audio when it starts "audio:")
  const char* expected;  // its value in the text form; "missing" when absent
};

// An index past a popup's menu is refused by choose (script_input_test.cpp); a host can
// still set 'sele' to it, which the rows "sele N" do.
const EditCase kEditCases[] = {
    {Edit::kType, "video_width", "2147483647", "mwid", "2147483647"},
    {Edit::kType, "video_width", "2147483647", "mhei", "1610612735"},
    {Edit::kType, "video_height", "2147483647", "mwid", "2147483646"},
    {Edit::kType, "video_height", "-2147483648", "mwid", "-2147483648"},
    {Edit::kType, "video_width", "-2147483648", "mhei", "-1610612736"},
    {Edit::kType, "video_width", "2147483648", "mwid", "0"},
    {Edit::kType, "video_width", "99999999999", "mhei", "0"},
    {Edit::kType, "video_width", "nan", "mwid", "0"},
    {Edit::kType, "video_width", "1e30", "mwid", "0"},
    {Edit::kType, "video_width", "-640", "mhei", "-480"},
    {Edit::kType, "video_height", "", "mwid", "0"},
    {Edit::kType, "video_height", " 480", "mhei", "0"},
    {Edit::kType, "video_height", "0x1E0", "mwid", "640"},
    {Edit::kType, "key_frame_every", "-5", "qt_kfe", "-5"},
    {Edit::kType, "limit_data_rate", "2147483648", "qt_limitdr", "0"},
    {Edit::kSlide, "video_quality", "nan", "qt_quality", "0"},
    {Edit::kSlide, "video_quality", "inf", "qt_quality", "2147483647"},
    {Edit::kSlide, "video_quality", "-inf", "qt_quality", "-2147483648"},
    {Edit::kSlide, "video_quality", "1e30", "qt_quality", "2147483647"},
    {Edit::kSlide, "video_quality", "-1", "qt_quality", "-1024"},
    {Edit::kSlide, "video_quality", "0.9999", "qt_quality", "1023"},
    {Edit::kSet, "video_fps_combo", "sele -1", "mfps", "0.0"},
    {Edit::kSet, "video_fps_combo", "sele 15", "tmsc", "0"},
    {Edit::kSet, "video_fps_combo", "sele 2147483647", "mfps", "0.0"},
    {Edit::kSet, "video_fps_combo", "sele -2147483648", "tmsc", "0"},
    {Edit::kChoose, "video_fps_combo", "13", "tmsc", "2997"},
    {Edit::kSet, "profile_popup", "sele 3", "mpro", "'main'"},
    {Edit::kSet, "profile_popup", "sele -1", "mpro", "'main'"},
    {Edit::kSet, "video_compressor_popup", "sele 7", "qt_packetizer_4cc", "missing"},
    {Edit::kSet, "video_compressor_popup", "sele 7", "mcon", "missing"},
    {Edit::kSet, "config_mp4_bit_rate", "sele 2147483647", "audio:mtbr", "128"},
    {Edit::kSet, "config_mp4_bit_rate", "sele -1", "audio:mtbr", "128"},
    {Edit::kSet, "audio_rate_popup", "sele 5", "audio:msmr", "0"},
    {Edit::kSet, "audio_compressor_popup", "sele -1", "audio:momp", "true"},
    {Edit::kSet, "video_enabled", "valu 2", "mena", "false"},
    {Edit::kSet, "video_enabled", "valu true", "mena", "true"},
    {Edit::kSet, "video_enabled", "valu 1.0", "mena", "false"},
    {Edit::kSet, "video_quality", "valu 'valu'", "qt_quality", "2147483647"},
    {Edit::kSet, "video_width", "text 640.5", "mwid", "0"},
    {Edit::kSet, "video_height", "text -0", "mhei", "0"},
    {Edit::kSet, "video_fps_combo", "sele nan", "mfps", "0.0"},
    {Edit::kSet, "audio_channels_1", "valu 4294967295", "audio:mcha", "2"},
    {Edit::kSet, "lock_aspect", "valu -1", "qt_lock_ar", "false"},
    {Edit::kSet, "qt_hardlimit_datarate", "valu 2", "qt_hard_limit", "false"},
};

ferrule_host::EditResult Perform(ferrule_host::Session& session, const EditCase& edit) {
  const std::string value = edit.value;
  switch (edit.edit) {
    case Edit::kType:
      return session.Type(edit.view, value);
    case Edit::kSlide:
      return session.Slide(edit.view, std::stof(value));
    case Edit::kChoose:
      return session.Choose(edit.view, std::stoi(value));
    case Edit::kSet:
      break;
  }
  const size_t blank = value.find(' ');
  return session.SetProperty(edit.view, value.substr(0, blank), value.substr(blank + 1));
}

class UserEdit : public testing::TestWithParam<EditCase> {};

TEST_P(UserEdit, ReadsBackWellFormed) {
  const EditCase& edit = GetParam();
  RobustSession session(ParseRecord(kStart), kFlags);
  const ferrule_host::EditResult result = Perform(*session, edit);
  ASSERT_TRUE(result.ok()) << result.error;
  const std::string key = edit.readKey;
  const std::string got = key.rfind("audio:", 0) == 0 ? session.Audio(key.substr(6).c_str())
                                                      : session.Video(edit.readKey);
  EXPECT_EQ(got, edit.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, UserEdit, testing::ValuesIn(kEditCases),
                         [](const testing::TestParamInfo<EditCase>& test) {
                           return std::string(test.param.view) + "_" + std::to_string(test.index);
                         });

// Commands the panel does not answer: false, and the panel and its record as they were.
const char* const kUnknownCommands[] = {"CMD_CANCEL",
                                        "Cmd_Cancel",
                                        "cmd_cancel ",
                                        " cmd_cancel",
                                        "cmd_cance",
                                        "",
                                        "cmd_okay",
                                        "cmd_qt_width",
                                        "cmd_qt_height",
                                        "cmd_unknown",
                                        "CMD_VIDEO_PACKETIZER",
                                        "cmd_qt_Limit_dr"};

TEST(UnknownCommand, PanelAnswersFalseAndChangesNothing) {
  for (const char* command : kUnknownCommands) {
    SCOPED_TRACE(std::string("\"") + command + "\"");
    RobustSession session(ParseRecord(kStart), kFlags);
    const std::string before = Text(session.ReadBack());
    EXPECT_FALSE(session->SendCommand(command));
    EXPECT_NE(session->Panel(), nullptr);
    EXPECT_EQ(session->OpenDialogCount(), 0u);
    EXPECT_EQ(Text(session.ReadBack()), before);
  }
}

TEST(UnknownCommand, DialogAnswersFalseAndStaysOpen) {
  for (const char* command : {"CMD_OKAY", "Cmd_Cancel", "cmd_okay ", "", "cmd_qt_limit_dr"}) {
    SCOPED_TRACE(std::string("\"") + command + "\"");
    RobustSession session(ParseRecord(kStart), kFlags);
    ASSERT_TRUE(session->SendCommand("cmd_video_packetizer"));
    ASSERT_EQ(session->OpenDialogCount(), 1u);
    EXPECT_FALSE(session->SendCommand(command));
    EXPECT_EQ(session->OpenDialogCount(), 1u);
    EXPECT_TRUE(session->SendCommand("cmd_cancel"));
    EXPECT_EQ(session->OpenDialogCount(), 0u);
    EXPECT_EQ(session.Video("qt_packetizer_4cc"), "'rtp '");
  }
}

// The packet size field of the dialog takes any text; what it holds goes into the track.
TEST(DialogPacketSize, OutOfRangeTextStoresWhatTheFieldReads) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"2147483647", "2147483647"},
               {"-2147483648", "-2147483648"},
               {"2147483648", "0"},
               {"nan", "0"},
               {"", "0"},
               {"-1", "-1"}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.typed);
    RobustSession session(ParseRecord(kStart), kFlags);
    ASSERT_TRUE(session->SendCommand("cmd_video_packetizer"));
    EXPECT_TRUE(session->Type("qt_packet_size", entry.typed).ok());
    EXPECT_TRUE(session->SendCommand("cmd_okay"));
    EXPECT_EQ(session.Video("qt_max_packet_size"), entry.stored);
  }
}

}  // namespace
