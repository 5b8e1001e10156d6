// Why a file cannot be read: the system's words for one that is there, nothing for one that
// is not (its caller says so) or that opens.
#include "loader/file_open_reason.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using ferrule_host::FileOpenReason;

TEST(FileOpenReason, NamesWhatKeepsAFileThatIsThereFromBeingRead) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("file_open_reason_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(folder / "a folder");
  std::ofstream((folder / "readable.txt").string()) << "get\n";
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {(folder / "a folder").u8string(), "it is a directory"},
      {(folder / "missing.txt").u8string(), ""},
      {(folder / "readable.txt").u8string(), ""},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.path);
    EXPECT_EQ(FileOpenReason(entry.path), entry.reason);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
