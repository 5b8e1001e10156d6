#include "serve/session_script_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
  EXPECT_EQ(Contents(script),
            "# an earlier session\nclick lock_aspect\napply session-2.xml\ncreate 0xC\n"
            "apply session-3.xml\n");
  EXPECT_EQ(Contents(folder_ / "session-1.xml"), "taken");
  EXPECT_EQ(Contents(folder_ / "session-2.xml"), zRecordText::Write(settings).CString());
  EXPECT_EQ(Contents(folder_ / "session-3.xml"), zRecordText::Write(settings).CString());
  EXPECT_EQ(warnings_.str(), "");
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
  EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace
}  // namespace ferrule_host
