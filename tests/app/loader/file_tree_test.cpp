// Folders made, copied and removed whole: the validator's scratch folders and the copies of
// the plug-in folder its panel checks damage.
#include "loader/file_tree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "loader/file_path.h"
#include "loader/platform/file_facts.h"

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace ferrule_host {
namespace {

// The size comes from the string and not from a closing NUL, so bytes with NULs in them are
// written whole. An empty string writes 0 of 0 bytes, which passes and leaves an empty file.
void WriteFile(const std::string& path, const std::string& bytes) {
  FileHandle out = OpenFileForWriting(path);
  ASSERT_NE(out, nullptr) << path;
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out.get()), bytes.size());
}

// A file that cannot be opened gives "<missing>", so that a comparison with "" passes for an empty
// file and fails for an absent one.
std::string ReadFile(const std::string& path) {
  const FileHandle in = OpenFileForReading(path);
  if (in == nullptr) return "<missing>";
  std::string bytes;
  char buffer[256];
  // Reads until fread gives 0. The 40000-byte file takes 156 full buffers and one of 64 bytes
  // before that.
  for (size_t size; (size = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;) {
    bytes.append(buffer, size);
  }
  return bytes;
}

// A folder of this test's own: CTest runs the cases side by side, each in a process of its own.
std::string OwnFolderName() {
#if defined(_WIN32)
  const int process = _getpid();
#else
  const int process = int(getpid());
#endif
  // The name of the running test is part of the folder's, so call this from SetUp or a test body:
  // outside a running test current_test_info() is null.
  return std::string("file_tree_test_") +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
         std::to_string(process);
}

class FileTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = JoinPath(::testing::TempDir(), OwnFolderName());
    // A run that was killed may have left a folder under the same process number; clearing it
    // first lets the tests count on an empty root. Mostly there is nothing to remove, so
    // RemoveTree has to accept a missing path.
    RemoveTree(root_);
    ASSERT_TRUE(MakeFolder(root_));
  }
  // Runs after a failed assertion too, so a failing test leaves no folder behind.
  void TearDown() override { RemoveTree(root_); }
  std::string At(const std::string& name) const { return JoinPath(root_, name); }

  std::string root_;
};

TEST_F(FileTreeTest, CopiesFilesAndNestedFoldersByteForByte) {
  const std::string big(40000, '\x7f');
  ASSERT_TRUE(MakeFolders(At("from/resources/strings")));
  // The length is given because the literal would otherwise end at its NUL. The NUL and the "\r\n"
  // would show a copy that stops at a zero byte or translates line ends.
  WriteFile(At("from/plugin.bin"), std::string("a\0\r\nb", 5));
  WriteFile(At("from/resources/strings/en.txt"), big);
  WriteFile(At("from/empty"), "");
  // The target is made beforehand: CopyFolderInto fills an existing folder and fails for a missing
  // one, as the next test checks.
  ASSERT_TRUE(MakeFolder(At("to")));

  ASSERT_TRUE(CopyFolderInto(At("from"), At("to")));
  EXPECT_EQ(ReadFile(At("to/plugin.bin")), std::string("a\0\r\nb", 5));
  EXPECT_EQ(ReadFile(At("to/resources/strings/en.txt")), big);
  EXPECT_EQ(ReadFile(At("to/empty")), "");
  EXPECT_EQ(KindOfFile(At("to/resources")), FileKind::kDirectory);
}

TEST_F(FileTreeTest, CopyFailsForAMissingSourceOrTarget) {
  EXPECT_FALSE(CopyFolderInto(At("no-such-folder"), root_));
  ASSERT_TRUE(MakeFolder(At("from")));
  WriteFile(At("from/plugin.bin"), "x");
  EXPECT_FALSE(CopyFolderInto(At("from"), At("no-such-folder")));
  EXPECT_FALSE(CopyFileTo(At("no-such-file"), At("copy")));
  // The failed copy must not leave an empty target behind, so the source has to be found readable
  // before the target is created.
  EXPECT_EQ(KindOfFile(At("copy")), FileKind::kMissing);
}

TEST_F(FileTreeTest, RemoveTreeTakesEverythingAndMakeFoldersMakesEachStep) {
  ASSERT_TRUE(MakeFolders(At("tree/a/b/c")));
  EXPECT_TRUE(MakeFolders(At("tree/a/b/c")));  // there already
  WriteFile(At("tree/a/file"), "1");
  WriteFile(At("tree/a/b/c/file"), "2");
  WriteFile(At("plain-file"), "3");
  // A plain file stands where a folder step is needed, which is a failure, unlike a step that is
  // already a folder.
  EXPECT_FALSE(MakeFolders(At("plain-file/below")));

  RemoveTree(At("tree"));
  EXPECT_EQ(KindOfFile(At("tree")), FileKind::kMissing);
  // RemoveTree takes a single file as well as a folder.
  RemoveTree(At("plain-file"));
  EXPECT_EQ(KindOfFile(At("plain-file")), FileKind::kMissing);
}

#if !defined(_WIN32)
TEST_F(FileTreeTest, RemoveTreeRemovesALinkToAFolderButNotWhatItNames) {
  ASSERT_TRUE(MakeFolders(At("kept")));
  WriteFile(At("kept/file"), "kept");
  ASSERT_TRUE(MakeFolders(At("scratch")));
  ASSERT_EQ(symlink(At("kept").c_str(), At("scratch/link").c_str()), 0);

  RemoveTree(At("scratch"));
  EXPECT_EQ(KindOfFile(At("scratch")), FileKind::kMissing);
  // Had the removal followed the link, this file would be gone although its folder lies outside
  // the removed tree.
  EXPECT_EQ(ReadFile(At("kept/file")), "kept");
}
#endif

TEST(TemporaryFolderTest, IsAnExistingFolder) {
  EXPECT_EQ(KindOfFile(TemporaryFolder()), FileKind::kDirectory);
}

}  // namespace
}  // namespace ferrule_host
