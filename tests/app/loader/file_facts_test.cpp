// What a path names and a file's bytes, as the script reader and the plug-in search see them.
#include "loader/platform/file_facts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace ferrule_host {
namespace {

TEST(FileFactsTest, TellsFilesFoldersAndMissingPathsApart) {
  const std::string folder = ::testing::TempDir();
  const std::string file = folder + "/file_facts_test.bin";
  {
    // The inner block closes the handle, so the buffered bytes are in the file before its size is
    // read.
    FileHandle out(std::fopen(file.c_str(), "wb"));
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(std::fwrite("ab\0\ncd", 1, 6, out.get()), 6u);
  }
  EXPECT_EQ(KindOfFile(file), FileKind::kRegular);
  EXPECT_EQ(KindOfFile(folder), FileKind::kDirectory);
  EXPECT_EQ(KindOfFile(folder + "/no-such-file"), FileKind::kMissing);
  EXPECT_EQ(SizeOfFile(file), 6u);
  EXPECT_EQ(SizeOfFile(folder), std::nullopt);
  EXPECT_EQ(SizeOfFile(folder + "/no-such-file"), std::nullopt);

  const FileHandle in = OpenFileForReading(file);
  ASSERT_NE(in, nullptr);
  char bytes[8] = {};
  EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, in.get()), 6u);
  // Both strings are given a length because the zero byte would cut them to "ab". The buffer has
  // room for 8, so a count of 6 also shows that the read stopped at the end of the file.
  EXPECT_EQ(std::string(bytes, 6), std::string("ab\0\ncd", 6));
  EXPECT_EQ(OpenFileForReading(folder + "/no-such-file"), nullptr);
  std::remove(file.c_str());
}

TEST(FileFactsTest, WindowsNamesNoFileByTextThatIsNotUtf8) {
  // The literal is split because a hex escape takes every hex digit after it, and the "a" of
  // "ance" is one.
  EXPECT_TRUE(
      CanNameFile("scripts/s\xC3\xA9"
                  "ance.txt"));
#if defined(_WIN32)
  // A lone E9 byte opens a three-byte UTF-8 sequence, and "a" cannot continue it.
  EXPECT_FALSE(
      CanNameFile("scripts/s\xE9"
                  "ance.txt"));
#else
  EXPECT_TRUE(
      CanNameFile("scripts/s\xE9"
                  "ance.txt"));
#endif
}

}  // namespace
}  // namespace ferrule_host
