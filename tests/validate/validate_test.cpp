// ferrule-host validate against the build's plug-in folder and against folders with faults:
// each fault fails its own check with a reason, and only a folder without faults passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/cli/host_main.h"
#include "app/validate/scratch_folder.h"
#include "loom/patois.h"

namespace {

// Runs the validate command inside the test process through HostMain, with string streams for its
// input and output, and judges it by exit status and text alone. Validate builds the command's
// words and returns a Report; ValidateFolder adds a folder and an iteration count, and LineOf and
// Count pick out of the output what a test compares. The tests share only constant data, so they
// can run in any order, and a test that needs an empty or altered folder makes its own
// ScratchFolder.
struct Report {
  int status;
  std::string out;
  std::string err;
};

// HostMain expects the subcommand as the first word, so "validate" goes ahead of the caller's
// arguments. The input stream is empty.
Report Validate(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  std::vector<std::string> words{"validate"};
  words.insert(words.end(), args.begin(), args.end());
  std::istringstream in;
  const int status = ferrule_host::HostMain(words, in, out, err);
  return Report{status, out.str(), err.str()};
}

Report ValidateFolder(const std::string& folder, const char* iterations = "3") {
  return Validate({"--plugin-dir", folder, "--iterations", iterations});
}

// The line of the report for `check`, or "" when there is none.
std::string LineOf(const Report& run, const std::string& check) {
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    // rfind with position 0 matches only at the start of the line. The colon closes the name:
    // asking for "info" does not find the line of "info with null pointers".
    if (line.rfind("PASS " + check + ":", 0) == 0 || line.rfind("FAIL " + check + ":", 0) == 0) {
      return line;
    }
  }
  return "";
}

int Count(const std::string& text, const std::string& word) {
  int count = 0;
  // The search resumes one character after the last hit's start, so overlapping hits count too:
  // "aa" is found twice in "aaa".
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    ++count;
  }
  return count;
}

TEST(Validate, TheBuiltPluginFolderPassesEveryCheck) {
  const Report run = ValidateFolder(FERRULE_PLUGIN_DIR, "10");
  EXPECT_EQ(run.status, 0) << run.out;
  // The leading newline counts only words that start a line, and it would miss one on the report's
  // very first line. The "FAIL" count below has no newline, so the word may not appear anywhere.
  EXPECT_EQ(Count(run.out, "\nPASS "), 11) << run.out;
  EXPECT_EQ(Count(run.out, "FAIL"), 0) << run.out;
  EXPECT_NE(run.out.find("11 of 11 checks passed"), std::string::npos);
}

TEST(Validate, TheSameSeedGivesTheSameReport) {
  // The whole text is compared, so a report may hold nothing that changes between runs, such as a
  // time or a process id.
  EXPECT_EQ(
      Validate({"--plugin-dir", FERRULE_PLUGIN_DIR, "--seed", "77", "--iterations", "4"}).out,
      Validate({"--plugin-dir", FERRULE_PLUGIN_DIR, "--seed", "77", "--iterations", "4"}).out);
}

TEST(Validate, AnEmptyFolderFailsEveryCheckWithAReason) {
  ferrule_host::ScratchFolder empty;
  const Report run = ValidateFolder(empty.Path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Count(run.out, "\nFAIL "), 11) << run.out;
  EXPECT_EQ(LineOf(run, "exports"), "FAIL exports: the folder holds no libferrule.so");
  EXPECT_NE(run.out.find("0 of 11 checks passed"), std::string::npos);
}

TEST(Validate, AFolderWithoutItsPanelDescriptionFailsTheChecksThatNeedIt) {
  ferrule_host::ScratchFolder folder;
  std::error_code error;
  std::filesystem::copy(FERRULE_PLUGIN_DIR, folder.Path(), std::filesystem::copy_options::recursive,
                        error);
  // With the error_code overload a failed copy does not throw; stopping here keeps the checks from
  // judging a half-copied folder.
  ASSERT_FALSE(error);
  // Only the copy loses the file; the built folder stays whole for the other tests.
  std::filesystem::remove(folder.File("ferrule.xml"));
  const Report run = ValidateFolder(folder.Path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(LineOf(run, "CreateGUI flags"),
            "FAIL CreateGUI flags: flags 0x0: CreateGUI gives status -3033");
  // Only the verdict is compared, not the reason. If the line is absent, LineOf gives "", and the
  // comparison fails without throwing.
  EXPECT_EQ(LineOf(run, "missing ferrule.xml").substr(0, 4), "PASS");
  EXPECT_EQ(LineOf(run, "exports").substr(0, 4), "PASS");
  EXPECT_EQ(LineOf(run, "random sessions"),
            "FAIL random sessions: no session could make a panel, so none read a record back");
}

struct FaultCase {
  const char* folder;  // below FAKE_PLUGINS_DIR
  const char* check;
  const char* line;  // the report's line for that check
};

// A folder may have several rows, and each row runs the validator anew. The last row expects a
// PASS line: that fault must leave the "interfaces" check unharmed.
const FaultCase kFaultCases[] = {
    {"missing_shutdown", "exports",
     "FAIL exports: libferrule.so does not export sparPlugin_Shutdown"},
    {"missing_shutdown", "balanced lookups",
     "FAIL balanced lookups: the plug-in cannot be started: the plug-in library does not "
     "export sparPlugin_Shutdown"},
    {"leaky_lookup", "shared count",
     "FAIL shared count: holding the export-GUI interface does not show in the object's count"},
    {"leaky_lookup", "interfaces",
     "FAIL interfaces: sparPlugin_QueryInterface: a lookup of \"sparXIPluginInfo\" takes 2 "
     "references, not 1"},
    {"leaky_lookup", "balanced lookups",
     "FAIL balanced lookups: after balanced lookups the count is 201, not 1"},
    {"info_needs_all", "info with null pointers",
     "FAIL info with null pointers: GetInfo writes another string when other pointers are null"},
    {"info_needs_all", "interfaces",
     "PASS interfaces: \"sparXIPluginInfo\" gives the object, \"moXIExportGUI\" its export-GUI "
     "part, one reference each, through the entry point and both parts alike; "
     "\"noSuchInterface\" and near misses are refused with -2147467262 and take none"},
};

class ValidateFault : public testing::TestWithParam<FaultCase> {};

TEST_P(ValidateFault, FailsItsCheckWithTheReason) {
  const FaultCase& fault = GetParam();
  const Report run = ValidateFolder(std::string(FAKE_PLUGINS_DIR) + "/" + fault.folder);
  // Holds for the PASS row as well, since another check fails in the same folder.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(LineOf(run, fault.check), fault.line) << run.out;
}

// Cases are numbered by their place in the table, here 0 to 6, so a row inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, ValidateFault, testing::ValuesIn(kFaultCases));

TEST(Validate, CommandLine) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;
  } cases[] = {
      {{"--iterations", "many"},
       2,
       "ferrule-host validate: --iterations needs a number from 0 to 4294967295\n"},
      {{"--seed"}, 2, "ferrule-host validate: --seed needs a value\n"},
      // It tries every combination of flags and makes its own records.
      {{"--flags", "4"}, 2, "ferrule-host validate: unknown option \"--flags\"\n"},
      {{"--settings", "movie.xml"}, 2, "ferrule-host validate: unknown option \"--settings\"\n"},
      {{"script.txt"}, 2, "ferrule-host validate: unexpected argument \"script.txt\"\n"},
      {{"--frobnicate"}, 2, "ferrule-host validate: unknown option \"--frobnicate\"\n"},
  };
  for (const auto& entry : cases) {
    // Names the case in a failure message by its first argument, so no case may have an empty
    // list.
    SCOPED_TRACE(entry.args[0]);
    const Report run = Validate(entry.args);
    EXPECT_EQ(run.status, entry.status);
    // Each error is followed by the same hint, added here once. Usage errors give status 2, apart
    // from the 1 of failed checks, and leave standard output empty.
    EXPECT_EQ(run.err, std::string(entry.err) + "Try 'ferrule-host validate --help'.\n");
    EXPECT_EQ(run.out, "");
  }
  const Report help = Validate({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: ferrule-host validate [OPTIONS]\n", 0), 0u);
}

}  // namespace
