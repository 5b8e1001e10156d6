// Bad settings records: files the host cannot read are refused with a reason; records that
// read hold values of the wrong type, values out of every range, odd shapes. Pushed into the
// panel (SetSettings) each reads back as a well-formed record with the values below.
#include <gtest/gtest.h>

#include <string>

#include "robust_session.h"
#include "session/record_file.h"
#include "sill/zxml.h"
#include "validate/scratch_folder.h"

namespace {

// --- files the host reads --------------------------------------------------------------

struct FileCase {
  // Becomes the test's name without an index, so two cases must not share a description, nor
  // differ only in punctuation.
  const char* what;
  // A std::string with explicit lengths where the bytes hold a NUL, which would otherwise cut the
  // case short. The binary case is 4 odd bytes and 8 of markup, 12 in all.
  std::string bytes;
  const char* reason;  // the end of the message; "" when the file reads
};

// Nests exactly `levels` elements, each the only child of the one before. The outermost counts as
// level 1, so Deep(256) just fits the reader's limit and Deep(257) is one too deep. Wrapping the
// result in another element adds a level.
std::string Deep(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "<track>";
  for (int i = 0; i < levels; ++i) text += "</track>";
  return text;
}

// Most reasons give a line and column, both counted from 1. In the case with a NUL the document
// element takes 27 characters, so the NUL is at column 28; the length 36 also covers the literal's
// own terminating zero. The oversized case is 16777216 spaces plus 15 characters of tags, 16777231
// bytes, so it is over the limit although the markup itself is well formed.
const FileCase kFileCases[] = {
    {"empty", "", "is not a well-formed record: no document element"},
    {"truncated", "<movie format=\"QuickTime\">\n<track type=\"'vido'\"",
     "is not a well-formed record: line 2, column 20: Error parsing start element tag"},
    {"binary", std::string("\0\x01\x02\xff<movie/>", 12),
     "is not a well-formed record: no document element"},
    {"two document elements", "<movie/>\n  <movie/>",
     "is not a well-formed record: line 2, column 4: a second document element"},
    {"a repeated attribute", "<movie><track mwid=\"1\" mwid=\"2\"/></movie>",
     "is not a well-formed record: line 1, column 9: the attribute \"mwid\" is repeated"},
    {"an external entity",
     "<!DOCTYPE m [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><movie f=\"&x;\"/>",
     "is not a well-formed record: line 1, column 11: a document type declaration (DTD)"},
    {"a NUL and garbage after the document element",
     std::string("<movie format=\"QuickTime\"/>\0garbage", 36),
     "is not a well-formed record: line 1, column 28: a NUL byte, which XML does not allow"},
    {"a character reference to NUL", "<movie format=\"Quick&#0;Time\"/>",
     "is not a well-formed record: line 1, column 21: a character reference to NUL, which XML "
     "does not allow"},
    {"a character reference past U+10FFFF", "<movie>\n<track mwid=\"&#x110000;\"/></movie>",
     "is not a well-formed record: line 2, column 14: a character reference past U+10FFFF, "
     "which XML does not allow"},
    {"text after the document element", "<movie/>\ngarbage",
     "is not a well-formed record: line 1, column 9: text outside the document element"},
    {"an unclosed element", "<movie>\n<track>\n</movie>",
     "is not a well-formed record: line 3, column 3: Start-end tags mismatch"},
    {"over the 16 MiB limit", "<movie>" + std::string(16 << 20, ' ') + "</movie>",
     "is larger than 16777216 bytes"},
    {"nested deeper than 256 levels", Deep(257), "is nested deeper than 256 levels"},
    {"nested 256 levels deep", Deep(256), ""},
};

class SettingsFile : public testing::TestWithParam<FileCase> {};

TEST_P(SettingsFile, IsRefusedWithAReasonOrRead) {
  const FileCase& file = GetParam();
  ferrule_host::ScratchFolder folder;
  // Fatal, because without the file the read would fail for a different reason than the case means
  // to test.
  ASSERT_TRUE(folder.Write("settings.xml", file.bytes));
  zRecord record;
  std::string error;
  const bool read =
      ferrule_host::ReadRecordFile(folder.File("settings.xml"), "settings.xml", record, &error);
  // An empty reason marks a file that must read, so one table holds both outcomes and the limit
  // can be tested from either side.
  EXPECT_EQ(read, file.reason[0] == '\0');
  if (!read) {
    EXPECT_EQ(error, std::string("\"settings.xml\" ") + file.reason);
    // A refusal must not leave a half-read record, even when the error comes after elements that
    // were already parsed, as with the repeated attribute on a track.
    EXPECT_EQ(record.ChildCount(), 0u);
    EXPECT_EQ(record.VariableCount(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsFile, testing::ValuesIn(kFileCases),
                         [](const testing::TestParamInfo<FileCase>& test) {
                           return TestName(test.param.what);
                         });

// The scratch folder is left empty, so the name cannot exist. This stands outside the table
// because a FileCase always writes its bytes to a file first.
TEST(SettingsFile, MissingFileIsRefusedWithAReason) {
  ferrule_host::ScratchFolder folder;
  zRecord record;
  std::string error;
  EXPECT_FALSE(ferrule_host::ReadRecordFile(folder.File("none.xml"), "none.xml", record, &error));
  EXPECT_EQ(error, "\"none.xml\" cannot be read");
}

// --- records pushed into the panel -----------------------------------------------------

enum class Track { kVideo, kAudio };

// One key given a value on one track, and one key read back from the same track.
struct ValueCase {
  Track track;
  const char* key;
  // Placed between double quotes in the XML as it stands, so it must not hold a double quote, an
  // ampersand or a less-than sign.
  const char* value;     // as the record's text form spells it
  // Usually the same as `key`, but a bad value can also be checked by its effect on another: the
  // case with a frame rate of -inf reads back `tmsc`.
  const char* readKey;   // the key read back
  // Compared as text, so the form counts as well as the value: a frame rate is "15.0" and a code
  // keeps its single quotes, as in "'main'".
  const char* expected;  // its value read back, in the text form; "missing" when absent
};

// Keys of the wrong type: each key gets a value its reader cannot convert, and reads back
// as its default (or, for the keys the panel does not read, as the panel computes it).
const ValueCase kWrongTypeCases[] = {
    {Track::kVideo, "mena", "yes", "mena", "false"},
    {Track::kVideo, "mcon", "17", "mcon", "H.264"},
    {Track::kVideo, "mwid", "wide", "mwid", "320"},
    {Track::kVideo, "mhei", "true", "mhei", "240"},
    {Track::kVideo, "mfps", "fast", "mfps", "15.0"},
    {Track::kVideo, "mfps", "'rate'", "mfps", "15.0"},
    {Track::kVideo, "qt_quality", "0.75", "qt_quality", "512"},
    {Track::kVideo, "mpro", "high", "mpro", "'main'"},
    {Track::kVideo, "qt_lock_ar", "2", "qt_lock_ar", "false"},
    {Track::kVideo, "qt_kfe_enabled", "on", "qt_kfe_enabled", "false"},
    {Track::kVideo, "qt_kfe", "thirty", "qt_kfe", "0"},
    {Track::kVideo, "qt_ldr_enabled", "-1", "qt_ldr_enabled", "false"},
    {Track::kVideo, "qt_limitdr", "1.5", "qt_limitdr", "0"},
    {Track::kVideo, "qt_hard_limit", "yes", "qt_hard_limit", "false"},
    {Track::kVideo, "qt_packetizer_4cc", "rtp", "qt_packetizer_4cc", "0"},
    {Track::kVideo, "qt_max_packet_size", "big", "qt_max_packet_size", "0"},
    {Track::kVideo, "tmsc", "abc", "tmsc", "1500"},
    {Track::kVideo, "mcol", "red", "mcol", "'rgb '"},
    {Track::kVideo, "momp", "maybe", "momp", "true"},
    {Track::kVideo, "qt_specific", "anything", "qt_specific", "missing"},
    {Track::kAudio, "mena", "1.0", "mena", "false"},
    {Track::kAudio, "mcon", "3", "mcon", "MPEG 4 Low Complexity AAC"},
    {Track::kAudio, "mbps", "sixteen", "mbps", "16"},
    {Track::kAudio, "mcha", "stereo", "mcha", "2"},
    {Track::kAudio, "mtbr", "fast", "mtbr", "128"},
    {Track::kAudio, "msmr", "high", "msmr", "44100"},
    {Track::kAudio, "qt_packetizer_4cc", "true", "qt_packetizer_4cc", "0"},
};

// Values beyond what any control offers: NaN, infinities, 1e30, negative and int32-boundary
// sizes, frame rates, qualities and bit rates.
const ValueCase kRangeCases[] = {
    {Track::kVideo, "mwid", "2147483647", "mwid", "2147483647"},
    {Track::kVideo, "mwid", "-2147483648", "mwid", "-2147483648"},
    {Track::kVideo, "mwid", "2147483648", "mwid", "320"},
    {Track::kVideo, "mwid", "1e30", "mwid", "320"},
    {Track::kVideo, "mhei", "-1", "mhei", "-1"},
    {Track::kVideo, "mhei", "0", "mhei", "0"},
    {Track::kVideo, "mfps", "nan", "mfps", "1.0"},
    {Track::kVideo, "mfps", "inf", "mfps", "1.0"},
    {Track::kVideo, "mfps", "-inf", "tmsc", "100"},
    {Track::kVideo, "mfps", "1e30", "mfps", "1.0"},
    {Track::kVideo, "mfps", "-29.97", "mfps", "1.0"},
    {Track::kVideo, "mfps", "29.970001", "mfps", "1.0"},
    {Track::kVideo, "qt_quality", "2147483647", "qt_quality", "2147483647"},
    {Track::kVideo, "qt_quality", "-2147483648", "qt_quality", "-2147483648"},
    {Track::kVideo, "qt_quality", "-1", "qt_quality", "-1"},
    {Track::kVideo, "qt_quality", "4096", "qt_quality", "4096"},
    {Track::kVideo, "mpro", "-1", "mpro", "'main'"},
    {Track::kVideo, "qt_kfe", "-1", "qt_kfe", "-1"},
    {Track::kVideo, "qt_limitdr", "2147483647", "qt_limitdr", "2147483647"},
    {Track::kVideo, "qt_max_packet_size", "-2147483648", "qt_max_packet_size", "-2147483648"},
    {Track::kVideo, "qt_packetizer_4cc", "4294967295", "qt_packetizer_4cc", "0"},
    {Track::kAudio, "mtbr", "4294967295", "mtbr", "128"},
    {Track::kAudio, "mtbr", "-1", "mtbr", "128"},
    {Track::kAudio, "mtbr", "0", "mtbr", "128"},
    {Track::kAudio, "mtbr", "100", "mtbr", "128"},
    {Track::kAudio, "mtbr", "320", "mtbr", "320"},
    {Track::kAudio, "mcha", "-1", "mcha", "2"},
    {Track::kAudio, "mcha", "2147483647", "mcha", "2"},
    {Track::kAudio, "mbps", "-8", "mbps", "missing"},
    {Track::kAudio, "mbps", "2147483647", "mbps", "missing"},
};

// Both tracks are always present and only one gets the entry, so the other stays at its defaults.
// For the video key mwid with the value wide, the video track has its type and mwid="wide", and
// the audio track has its type alone.
std::string MovieWith(const ValueCase& value) {
  const std::string entry = std::string(" ") + value.key + "=\"" + value.value + "\"";
  const bool video = value.track == Track::kVideo;
  return "<movie><track type=\"'vido'\"" + std::string(video ? entry : "") +
         "/><track type=\"'audo'\"" + (video ? "" : entry) + "/></movie>";
}

class RecordValue : public testing::TestWithParam<ValueCase> {};

// Follows a value from the record into the panel and out again. What comes back depends on the
// key: a width of 2147483647 fits an int32 and survives, 2147483648 does not and gives the default
// 320, and an audio rate `mtbr` of 100 gives 128 while 320 is kept.
TEST_P(RecordValue, ReadsBackAsTheControlsShowIt) {
  const ValueCase& value = GetParam();
  // The panel is made from a record with no tracks, so the values of the case arrive only through
  // ApplySettings below, on a panel that is already open.
  RobustSession session(ParseRecord("<movie/>"), 0xC);
  // The push itself must succeed even for a bad value; only the value read back shows how it was
  // handled.
  EXPECT_EQ(session->ApplySettings(ParseRecord(MovieWith(value))), 0);
  const std::string got =
      value.track == Track::kVideo ? session.Video(value.readKey) : session.Audio(value.readKey);
  // The record is added to the message because the test's name holds the key but not the value.
  EXPECT_EQ(got, value.expected) << MovieWith(value);
}

// A key can occur several times in a table, so the index is needed to keep names unique: the two
// wrong-type frame rates are video_mfps_4 and video_mfps_5. The keys go in unchanged and so must
// hold only letters, digits and underscores.
std::string ValueName(const testing::TestParamInfo<ValueCase>& info) {
  return std::string(info.param.track == Track::kVideo ? "video_" : "audio_") + info.param.key +
         "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(WrongType, RecordValue, testing::ValuesIn(kWrongTypeCases), ValueName);
// The index starts again at 0 for each table, so the differing prefixes, WrongType and OutOfRange,
// keep equal names apart.
INSTANTIATE_TEST_SUITE_P(OutOfRange, RecordValue, testing::ValuesIn(kRangeCases), ValueName);

// --- odd shapes ------------------------------------------------------------------------

struct ShapeCase {
  const char* what;
  std::string record;
  // The 320 expected in several cases is the default width, which there means that no video track
  // was found.
  const char* videoWidth;  // 'mwid' read back
  // In the same way 2 is the default, so a case that needs to prove an audio track was found has
  // to use another number, as the first one does with 1.
  const char* audioMcha;   // 'mcha' read back
};

// Each track's width is its own index, so the width read back tells which track was used: with
// 10000 tracks the first has 0 and the last 9999.
std::string ManyTracks(int count) {
  std::string text = "<movie>";
  for (int i = 0; i < count; ++i) {
    text += "<track type=\"'vido'\" mwid=\"" + std::to_string(i) + "\"/>";
  }
  return text + "</movie>";
}

// A track is known by its `type` value and not by its tag, and the number 1986618479 is the same
// code as 'vido'. The deepest case puts 255 levels inside the movie element, 256 in all, which is
// the most the reader takes, so it is the panel's handling that is tested and not a refusal by the
// parser.
const ShapeCase kShapeCases[] = {
    {"unknown element kinds: tags play no part",
     "<film><clip type=\"'vido'\" mwid=\"640\"/>"
     "<sound type=\"'audo'\" mcha=\"1\"/></film>",
     "640", "1"},
    {"tracks nested below the top are not found",
     "<movie><group><track type=\"'vido'\" mwid=\"640\"/></group></movie>", "320", "2"},
    {"a track without 'type' and one of another type",
     "<movie><track mwid=\"640\"/><track type=\"'text'\" mwid=\"800\"/></movie>", "320", "2"},
    {"a 'type' written as a decimal", "<movie><track type=\"1986618479\" mwid=\"720\"/></movie>",
     "720", "2"},
    {"10000 video tracks: the last counts", ManyTracks(10000), "9999", "2"},
    {"tracks nested 255 levels deep", "<movie>" + Deep(255) + "</movie>", "320", "2"},
};

class RecordShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(RecordShape, FindsTracksByTypeAmongTheTopChildrenOnly) {
  const ShapeCase& shape = GetParam();
  // Starts without tracks, so that a width or channel value other than the default can only come
  // from the shape pushed next.
  RobustSession session(ParseRecord("<movie/>"), 0xC);
  EXPECT_EQ(session->ApplySettings(ParseRecord(shape.record)), 0);
  // Video and Audio also demand exactly two tracks in the record read back, so even 10000 tracks
  // pushed in must come out as one video and one audio track.
  EXPECT_EQ(session.Video("mwid"), shape.videoWidth);
  EXPECT_EQ(session.Audio("mcha"), shape.audioMcha);
}

INSTANTIATE_TEST_SUITE_P(Table, RecordShape, testing::ValuesIn(kShapeCases),
                         [](const testing::TestParamInfo<ShapeCase>& test) {
                           // No index is added here, so each description has to stay unique once
                           // its punctuation has become underscores.
                           return TestName(test.param.what);
                         });

}  // namespace
