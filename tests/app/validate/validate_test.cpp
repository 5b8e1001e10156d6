// ferrule-host validate against the build's plug-in folder and against folders with faults:
// each fault fails its own check with a reason, and only a folder without faults passes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/host_main.h"
#include "loom/patois.h"
#include "validate/check_list.h"
#include "validate/scratch_folder.h"

namespace {

struct Report {
  int status;
  std::string out;
  std::string err;
};

Report Validate(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  std::vector<std::string> words{"validate"};
  words.insert(words.end(), args.begin(), args.end());
  std::istringstream in;
  const int status = ferrule_host::HostMain(words, in, out, err);
  return Report{status, out.str(), err.str()};
}

Report ValidateFolder(const std::string& folder, const char* iterations = "3",
                      const std::vector<std::string>& more = {}) {
  std::vector<std::string> args = {"--plugin-dir", folder, "--iterations", iterations};
  args.insert(args.end(), more.begin(), more.end());
  return Validate(args);
}

std::string FakeFolder(const std::string& name) {
  return std::string(FAKE_PLUGINS_DIR) + "/" + name;
}

// The line of the report for `check`, or "" when there is none.
std::string LineOf(const Report& run, const std::string& check) {
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("PASS " + check + ":", 0) == 0 || line.rfind("FAIL " + check + ":", 0) == 0) {
      return line;
    }
  }
  return "";
}

int Count(const std::string& text, const std::string& word) {
  int count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    ++count;
  }
  return count;
}

TEST(Validate, TheBuiltPluginFolderPassesEveryCheck) {
  const Report run = ValidateFolder(FERRULE_PLUGIN_DIR, "10");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(Count(run.out, "\nPASS "), 11) << run.out;
  EXPECT_EQ(Count(run.out, "FAIL"), 0) << run.out;
  EXPECT_NE(run.out.find("11 of 11 checks passed"), std::string::npos);
}

TEST(Validate, TheSameSeedGivesTheSameReport) {
  EXPECT_EQ(
      Validate({"--plugin-dir", FERRULE_PLUGIN_DIR, "--seed", "77", "--iterations", "4"}).out,
      Validate({"--plugin-dir", FERRULE_PLUGIN_DIR, "--seed", "77", "--iterations", "4"}).out);
}

TEST(Validate, AnEmptyFolderFailsEveryCheckWithAReason) {
  ferrule_host::ScratchFolder empty;
  const Report run = ValidateFolder(empty.Path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Count(run.out, "\nFAIL "), 11) << run.out;
  EXPECT_EQ(LineOf(run, "exports"), "FAIL exports: the folder holds no plug-in library");
  EXPECT_NE(run.out.find("0 of 11 checks passed"), std::string::npos);
}

TEST(Validate, AFolderWithoutItsPanelDescriptionFailsTheChecksThatNeedIt) {
  ferrule_host::ScratchFolder folder;
  std::error_code error;
  std::filesystem::copy(FERRULE_PLUGIN_DIR, folder.Path(), std::filesystem::copy_options::recursive,
                        error);
  ASSERT_FALSE(error);
  std::filesystem::remove(folder.File("ferrule.xml"));
  const Report run = ValidateFolder(folder.Path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(LineOf(run, "CreateGUI flags"),
            "FAIL CreateGUI flags: flags 0x0: CreateGUI gives status -3033");
  EXPECT_EQ(LineOf(run, "missing ferrule.xml").substr(0, 4), "PASS");
  EXPECT_EQ(LineOf(run, "exports").substr(0, 4), "PASS");
  EXPECT_EQ(LineOf(run, "random sessions"),
            "FAIL random sessions: no session could make a panel, so none read a record back");
}

struct FaultCase {
  const char* folder;  // below FAKE_PLUGINS_DIR
  const char* check;
  const char* line;                    // the report's line for that check
  std::vector<std::string> more = {};  // options after --plugin-dir and --iterations
};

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
    {"crashing_startup", "exports",
     "PASS exports: libferrule.so exports sparPlugin_Startup, sparPlugin_QueryInterface and "
     "sparPlugin_Shutdown"},
    {"crashing_startup", "interfaces",
     "FAIL interfaces: crashed: the check's process was killed by signal 11 (Segmentation "
     "fault) before giving a result"},
    {"crashing_startup", "random sessions",
     "FAIL random sessions: crashed: the check's process was killed by signal 11 (Segmentation "
     "fault) before giving a result"},
    {"hanging_gui",
     "CreateGUI flags",
     "FAIL CreateGUI flags: hung: the check's process did not end within 0.5 s and was killed "
     "before giving a result",
     {"--only", "exports,CreateGUI flags", "--timeout", "0.5"}},
    {"forging_startup", "interfaces",
     "FAIL interfaces: exited: the check's process exited with status 0 before giving a result"},
    {"forking_startup", "interfaces",
     "PASS interfaces: \"sparXIPluginInfo\" gives the object, \"moXIExportGUI\" its export-GUI "
     "part, one reference each, through the entry point and both parts alike; "
     "\"noSuchInterface\" and near misses are refused with -2147467262 and take none"},
    {"forking_gui",
     "CreateGUI flags",
     "FAIL CreateGUI flags: hung: the check's process did not end within 0.5 s and was killed "
     "before giving a result",
     {"--only", "exports,CreateGUI flags", "--timeout", "0.5"}},
    {"hanging_gui",
     "exports",
     "PASS exports: libferrule.so exports sparPlugin_Startup, sparPlugin_QueryInterface and "
     "sparPlugin_Shutdown",
     {"--only", "exports,CreateGUI flags", "--timeout", "0.5"}},
};

// A crash in a check's process must reach the validator as the signal: a sanitizer's own
// handler would report it and exit 1 instead.
class ValidateFault : public testing::TestWithParam<FaultCase> {
 protected:
  static void SetUpTestSuite() {
    for (const char* variable : {"ASAN_OPTIONS", "TSAN_OPTIONS"}) {
      const char* value = getenv(variable);
      setenv(variable, (std::string(value != nullptr ? value : "") + ":handle_segv=0").c_str(), 1);
    }
  }
};

TEST_P(ValidateFault, FailsItsCheckWithTheReasonAndStillSumsUp) {
  const FaultCase& fault = GetParam();
  const Report run = ValidateFolder(FakeFolder(fault.folder), "3", fault.more);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(LineOf(run, fault.check), fault.line) << run.out;
  const size_t checks = fault.more.empty() ? ferrule_host::ValidatorChecks().size() : 2;
  EXPECT_EQ(size_t(Count(run.out, "\nPASS ") + Count(run.out, "\nFAIL ")), checks) << run.out;
  EXPECT_NE(run.out.find(" of " + std::to_string(checks) + " checks passed\n"), std::string::npos);
}

TEST(Validate, ATruncatedLibraryFailsEveryCheckAsDamaged) {
  const Report run = ValidateFolder(FakeFolder("truncated"));
  EXPECT_EQ(run.status, 1);
  const std::string damaged = "the plug-in library \"" + FakeFolder("truncated") +
                              "/libferrule.so\" is damaged: it is only 4096 bytes long, and "
                              "its segments lie past the end";
  EXPECT_EQ(LineOf(run, "exports"), "FAIL exports: " + damaged);
  EXPECT_EQ(LineOf(run, "interfaces"),
            "FAIL interfaces: the plug-in cannot be started: " + damaged);
  EXPECT_EQ(LineOf(run, "no panel"), "FAIL no panel: the plug-in cannot be loaded: " + damaged);
  EXPECT_NE(run.out.find("0 of 11 checks passed\n"), std::string::npos) << run.out;
}

// ASan and TSan builds run their checks without a memory limit (isolated_check.cpp): there
// the fake would take its 8 GiB of address space and pass the allocation.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kChecksHaveAMemoryLimit = false;
#else
constexpr bool kChecksHaveAMemoryLimit = true;
#endif

TEST(Validate, ACheckOverItsMemoryLimitFailsAsOutOfMemory) {
  if (!kChecksHaveAMemoryLimit) GTEST_SKIP() << "a sanitizer build sets no memory limit";
  const struct {
    std::vector<std::string> more;
    const char* line;
  } cases[] = {
      {{},
       "FAIL CreateGUI flags: out of memory: the check's process went over its limit of 2048 "
       "MiB"},
      {{"--memory", "1024"},
       "FAIL CreateGUI flags: out of memory: the check's process went over its limit of 1024 "
       "MiB"},
      {{"--memory", "0"}, "FAIL CreateGUI flags: flags 0x0: CreateGUI gives status -3033"},
  };
  for (const auto& entry : cases) {
    std::vector<std::string> more = {"--only", "CreateGUI flags"};
    more.insert(more.end(), entry.more.begin(), entry.more.end());
    const Report run = ValidateFolder(FakeFolder("hungry_gui"), "1", more);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(LineOf(run, "CreateGUI flags"), entry.line) << run.out;
  }
}

TEST(Validate, NoIterationsSkipsTheRandomSessions) {
  const Report run = ValidateFolder(FERRULE_PLUGIN_DIR, "0");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(LineOf(run, "random sessions"), "");
  EXPECT_NE(run.out.find("\nSKIP random sessions: --iterations 0 asks for no random session\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("\n10 of 10 checks passed, 1 skipped\n"), std::string::npos);
}

TEST(Validate, OnlyRunsTheNamedChecksInTheValidatorsOrder) {
  const Report run =
      ValidateFolder(FERRULE_PLUGIN_DIR, "1", {"--only", "no panel,exports,no panel"});
  EXPECT_EQ(run.status, 0);
  const size_t exports = run.out.find("\nPASS exports: ");
  const size_t noPanel = run.out.find("\nPASS no panel: ");
  EXPECT_NE(exports, std::string::npos) << run.out;
  EXPECT_LT(exports, noPanel);
  EXPECT_EQ(Count(run.out, "\nPASS "), 2);
  EXPECT_NE(run.out.find("\n2 of 2 checks passed\n"), std::string::npos);
}

TEST(Validate, ListPrintsEveryCheckAndRunsNone) {
  const Report run = Validate({"--list", "--plugin-dir", "/no/such/folder"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "exports\ninterfaces\nshared count\nbalanced lookups\ninfo with null pointers\n"
            "CreateGUI flags\nmissing ferrule.xml\nbroken ferrule.xml\nno panel\nround trips\n"
            "random sessions\n");
  EXPECT_EQ(run.err, "");
}

// "crashing_startup_interfaces": the folder and the check, as a test name takes them.
std::string FaultCaseName(const testing::TestParamInfo<FaultCase>& param) {
  std::string name = std::string(param.param.folder) + "_" + param.param.check;
  for (char& c : name) {
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, ValidateFault, testing::ValuesIn(kFaultCases), FaultCaseName);

TEST(Validate, CommandLine) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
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
      {{"--only", "exports,nothing"},
       2,
       ("ferrule-host validate: unknown check \"nothing\" in --only; the checks are:\n" +
        ferrule_host::CheckNameList())},
      {{"--only", "random sessions", "--iterations", "0"},
       2,
       "ferrule-host validate: nothing to check: --iterations 0 skips the random sessions, the "
       "only check asked for\n"},
      {{"--memory", "2G"},
       2,
       "ferrule-host validate: --memory needs a number from 0 to 4294967295\n"},
      {{"--timeout", "1e9"},
       2,
       "ferrule-host validate: --timeout needs a number of seconds above 0 and at most 86400\n"},
      {{"--junit", "/no/such/folder/report.xml"},
       2,
       "ferrule-host validate: cannot write the JUnit report \"/no/such/folder/report.xml\"\n"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.args[0]);
    const Report run = Validate(entry.args);
    EXPECT_EQ(run.status, entry.status);
    EXPECT_EQ(run.err, entry.err + "Try 'ferrule-host validate --help'.\n");
    EXPECT_EQ(run.out, "");
  }
  const Report help = Validate({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: ferrule-host validate [OPTIONS]\n", 0), 0u);
}

}  // namespace
