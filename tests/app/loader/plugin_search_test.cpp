// Where the host looks for the plug-in folder: --plugin-dir alone, else FERRULE_PLUGIN_PATH's
// folders in order, then the default folder; the first that holds the library is used.
#include "loader/plugin_search.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "loader/host_layout.h"
#include "validate/scratch_folder.h"

namespace {

using ferrule_host::FindPluginFolder;
using ferrule_host::PluginSearch;

// FERRULE_PLUGIN_PATH set for one test, unset again after it.
class PluginSearchTest : public testing::Test {
 protected:
  // The environment belongs to the whole process, so a list left behind would steer the tests that
  // follow. Unsetting a variable that was not set does no harm.
  void TearDown() override { unsetenv(ferrule_host::kPluginPathVariable); }
  // The last argument lets the list replace a value inherited from the shell that runs the tests.
  static void SetPath(const std::string& list) {
    setenv(ferrule_host::kPluginPathVariable, list.c_str(), 1);
  }
  // "path (source): problem" for each folder tried.
  static std::vector<std::string> Tried(const PluginSearch& search) {
    std::vector<std::string> tried;
    for (const auto& folder : search.tried) {
      // A folder that was accepted has an empty problem, so its text ends in "): ". The source is
      // part of the text so that a comparison also shows which rule brought the folder in.
      tried.push_back(folder.path + " (" + folder.source + "): " + folder.problem);
    }
    return tried;
  }

  // Made anew for each test and without a plug-in library, it stands for a folder that exists but
  // cannot be used.
  ferrule_host::ScratchFolder empty_;
};

TEST_F(PluginSearchTest, ThePluginDirOptionIsTheOnlyFolderTried) {
  // The variable names a folder that the search would accept, so had it been consulted, the search
  // below would succeed.
  SetPath(FERRULE_PLUGIN_DIR);
  const PluginSearch search = FindPluginFolder("/no/such/folder");
  EXPECT_FALSE(search.found);
  EXPECT_EQ(Tried(search),
            std::vector<std::string>{"/no/such/folder (--plugin-dir): the folder does not exist"});
  // With the option given, the failure is one sentence about that folder and not a list of places
  // looked in.
  EXPECT_EQ(ferrule_host::SearchFailure(search),
            "cannot load the plug-in in \"/no/such/folder\": the folder does not exist");
}

TEST_F(PluginSearchTest, ThePathListIsTriedInOrderBeforeTheDefault) {
  // The list has an empty element between the two colons, which is skipped and not taken as the
  // current folder. The last folder must not appear among those tried, as the search ends at the
  // first that holds the library.
  SetPath("/no/such/folder::" + empty_.Path() + ":" + FERRULE_PLUGIN_DIR + ":/never/reached");
  const PluginSearch search = FindPluginFolder("");
  EXPECT_TRUE(search.found);
  EXPECT_EQ(search.folder, FERRULE_PLUGIN_DIR);
  EXPECT_EQ(Tried(search),
            (std::vector<std::string>{
                "/no/such/folder (FERRULE_PLUGIN_PATH): the folder does not exist",
                empty_.Path() + " (FERRULE_PLUGIN_PATH): the folder holds no plug-in library",
                std::string(FERRULE_PLUGIN_DIR) + " (FERRULE_PLUGIN_PATH): "}));
  // The folder in use is left out, and the lines before it each end in a line break, ready for
  // more text to follow.
  EXPECT_EQ(ferrule_host::FoldersPassedOver(search),
            "  \"/no/such/folder\" (FERRULE_PLUGIN_PATH): the folder does not exist\n"
            "  \"" +
                empty_.Path() + "\" (FERRULE_PLUGIN_PATH): the folder holds no plug-in library\n");
}

TEST_F(PluginSearchTest, TheDefaultFolderComesLast) {
  SetPath("/no/such/folder");
  const PluginSearch search = FindPluginFolder("");
  ASSERT_EQ(search.tried.size(), 2u);
  EXPECT_EQ(search.tried[1].path, ferrule_host::DefaultPluginDir());
  EXPECT_EQ(search.tried[1].source, "the default folder");
  // Whether the default folder holds a library depends on the machine, so the test accepts both
  // and checks that the two answers agree.
  EXPECT_EQ(search.found, search.tried[1].problem.empty());
}

TEST_F(PluginSearchTest, AFailedSearchListsEveryFolderTried) {
  // Filled by hand, because a real search could succeed in the default folder and then give no
  // failure to describe.
  PluginSearch search;
  search.tried = {{"/a", "FERRULE_PLUGIN_PATH", "the folder does not exist"},
                  {"/b", "the default folder", "the folder holds no plug-in library"}};
  // The last line has no line break, unlike the lines of FoldersPassedOver.
  EXPECT_EQ(ferrule_host::SearchFailure(search),
            "no plug-in folder found; looked in:\n"
            "  \"/a\" (FERRULE_PLUGIN_PATH): the folder does not exist\n"
            "  \"/b\" (the default folder): the folder holds no plug-in library");
}

TEST_F(PluginSearchTest, AFileIsNotAFolder) {
  // The path exists, so this must be told apart from a missing folder and from one without a
  // library.
  ASSERT_TRUE(empty_.Write("file", "text"));
  const PluginSearch search = FindPluginFolder(empty_.File("file"));
  EXPECT_EQ(Tried(search), std::vector<std::string>{empty_.File("file") +
                                                    " (--plugin-dir): the path is not a folder"});
}

}  // namespace
