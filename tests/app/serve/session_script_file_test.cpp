#include "serve/session_script_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "sill/record_text.h"

namespace ferrule_host {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class SessionScriptFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() /
        ("session_script_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
  std::ostringstream warnings_;
};

TEST_F(SessionScriptFileTest, LinesAreAppendedAndSettingsSavedBesideTheScript) {
  const fs::path script = folder_ / "session.txt";
  std::ofstream(script) << "# an earlier session\n";
  std::ofstream(folder_ / "session-1.xml") << "taken";
  zRecord settings;
  settings.SetTag("movie");
  settings.SetCString("format", "QuickTime", kChangeSilent);

  SessionScriptFile file;
  std::string error;
  ASSERT_TRUE(file.Open(script.u8string(), warnings_, &error)) << error;
  file.Append("click lock_aspect");
  EXPECT_EQ(Contents(script), "# an earlier session\nclick lock_aspect\n");  // flushed at once
  file.Apply(settings);
  file.Create(0xC);
  file.Apply(settings);
  file.Finish();
  file.Append("click lock_aspect");  // after the end: not written
  EXPECT_EQ(Contents(script),
            "# an earlier session\nclick lock_aspect\napply session-2.xml\ncreate 0xC\n"
            "apply session-2.xml\nget\n");
  EXPECT_EQ(Contents(folder_ / "session-1.xml"), "taken");
  EXPECT_EQ(Contents(folder_ / "session-2.xml"), zRecordText::Write(settings).CString());
  EXPECT_EQ(warnings_.str(), "");
}

// A script whose last line lacks its line break gets one before the first recorded line, so
// that the two are never read as one; a script that ends in one, or is new, gets none.
TEST_F(SessionScriptFileTest, EveryRecordedLineStartsOnALineOfItsOwn) {
  const struct {
    const char* before;  // null: no file yet
    const char* after;
  } cases[] = {
      {nullptr, "click lock_aspect\n"},
      {"", "click lock_aspect\n"},
      {"click lock_aspect", "click lock_aspect\nclick lock_aspect\n"},
      {"click lock_aspect\n", "click lock_aspect\nclick lock_aspect\n"},
      {"# a comment\r\n", "# a comment\r\nclick lock_aspect\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before != nullptr ? c.before : "(no file)");
    const fs::path script = folder_ / "session.txt";
    fs::remove(script);
    if (c.before != nullptr) std::ofstream(script, std::ios::binary) << c.before;
    SessionScriptFile file;
    std::string error;
    ASSERT_TRUE(file.Open(script.u8string(), warnings_, &error)) << error;
    file.Append("click lock_aspect");
    EXPECT_EQ(Contents(script), c.after);
  }
}

// Settings the same as the last ones saved apply that file again; other settings, or the
// first ones again after others, get a file of their own.
TEST_F(SessionScriptFileTest, SettingsLikeTheLastOnesSavedReuseTheirFile) {
  const fs::path script = folder_ / "session.txt";
  zRecord first;
  first.SetTag("movie");
  first.SetCString("format", "QuickTime", kChangeSilent);
  zRecord second = first;
  second.SetCString("format", "MPEG-4", kChangeSilent);

  SessionScriptFile file;
  std::string error;
  ASSERT_TRUE(file.Open(script.u8string(), warnings_, &error)) << error;
  for (const zRecord* settings : {&first, &first, &first, &second, &second, &first}) {
    file.Apply(*settings);
  }
  EXPECT_EQ(Contents(script),
            "apply session-1.xml\napply session-1.xml\napply session-1.xml\n"
            "apply session-2.xml\napply session-2.xml\napply session-3.xml\n");
  EXPECT_EQ(Contents(folder_ / "session-1.xml"), zRecordText::Write(first).CString());
  EXPECT_EQ(Contents(folder_ / "session-2.xml"), zRecordText::Write(second).CString());
  EXPECT_EQ(Contents(folder_ / "session-3.xml"), zRecordText::Write(first).CString());
  EXPECT_FALSE(fs::exists(folder_ / "session-4.xml"));
}

// A link planted at a free-looking name, dangling or not, is stepped over: nothing is
// written through it, and the settings go to a new file in the script's folder.
TEST_F(SessionScriptFileTest, SettingsAreNeverWrittenThroughALink) {
  const fs::path script = folder_ / "session.txt";
  const fs::path elsewhere = folder_ / "elsewhere";
  fs::create_directories(elsewhere);
  std::ofstream(elsewhere / "kept.xml") << "kept";
  fs::create_symlink(elsewhere / "planted.xml", folder_ / "session-1.xml");  // dangling
  fs::create_symlink(elsewhere / "kept.xml", folder_ / "session-2.xml");
  zRecord settings;
  settings.SetTag("movie");

  SessionScriptFile file;
  std::string error;
  ASSERT_TRUE(file.Open(script.u8string(), warnings_, &error)) << error;
  file.Apply(settings);
  EXPECT_EQ(Contents(script), "apply session-3.xml\n");
  EXPECT_FALSE(fs::exists(elsewhere / "planted.xml"));
  EXPECT_EQ(Contents(elsewhere / "kept.xml"), "kept");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder_ / "session-1.xml")));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder_ / "session-3.xml")));
  EXPECT_EQ(Contents(folder_ / "session-3.xml"), zRecordText::Write(settings).CString());
  EXPECT_EQ(warnings_.str(), "");
}

// A settings file that cannot be created ends the recording with one warning; the script
// keeps what was recorded before. Here the name is too long: the script's name fits a
// folder entry, "STEM-1.xml" does not.
TEST_F(SessionScriptFileTest, ASettingsFileThatCannotBeCreatedEndsTheRecording) {
  const fs::path script = folder_ / (std::string(250, 's') + ".txt");
  SessionScriptFile file;
  std::string error;
  ASSERT_TRUE(file.Open(script.u8string(), warnings_, &error)) << error;
  file.Append("click lock_aspect");
  file.Apply(zRecord());
  file.Append("click lock_aspect");
  EXPECT_EQ(Contents(script), "click lock_aspect\n");
  EXPECT_NE(warnings_.str().find("cannot save the settings as"), std::string::npos)
      << warnings_.str();
  EXPECT_NE(warnings_.str().find("the session is no longer recorded"), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(SessionScriptFileTest, AFileThatCannotBeWrittenIsRefusedAndNothingIsRecorded) {
  SessionScriptFile file;
  std::string error;
  const fs::path script = folder_ / "no such folder" / "session.txt";
  EXPECT_FALSE(file.Open(script.u8string(), warnings_, &error));
  EXPECT_NE(error.find("cannot write the session script"), std::string::npos) << error;
  file.Append("click lock_aspect");
  file.Create(0);
  EXPECT_FALSE(fs::exists(script));
  EXPECT_FALSE(fs::exists(folder_ / "no such folder"));
}

TEST_F(SessionScriptFileTest, WithoutOpenEveryCallDoesNothing) {
  SessionScriptFile file;
  file.Append("click lock_aspect");
  file.Apply(zRecord());
  file.Finish();
  EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace
}  // namespace ferrule_host
