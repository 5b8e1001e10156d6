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

#include "cli/engine_checks.h"
#include "cli/host_main.h"
#include "loom/patois.h"
#include "validate/check_list.h"
#include "validate/check_selection.h"
#include "validate/scratch_folder.h"

namespace {

// The outcome of one run: what HostMain returned, which stands for the exit status, and what it
// wrote to its two output streams.
struct Report {
  int status;
  std::string out;
  std::string err;
};

// Each run starts as a new process would: a library file named by an earlier run chose its
// module for the whole process (FERRULE_PLUGIN), which would hide the fakes of other names.
Report Validate(const std::vector<std::string>& args) {
  unsetenv("FERRULE_PLUGIN");
  std::ostringstream out;
  std::ostringstream err;
  // HostMain takes the words that follow the program's name, so the subcommand comes first. The
  // input stream below is left empty.
  std::vector<std::string> words{"validate"};
  words.insert(words.end(), args.begin(), args.end());
  std::istringstream in;
  const int status = ferrule_host::HostMain(words, in, out, err);
  return Report{status, out.str(), err.str()};
}

// The number of iterations is text because it goes on the command line as it stands. It is kept
// small here, as the random sessions are repeated that many times; `more` follows the fixed
// options.
Report ValidateFolder(const std::string& folder, const char* iterations = "3",
                      const std::vector<std::string>& more = {}) {
  std::vector<std::string> args = {"--plugin-dir", folder, "--iterations", iterations};
  args.insert(args.end(), more.begin(), more.end());
  return Validate(args);
}

// FAKE_PLUGINS_DIR comes from the build and holds one folder for each fake. A misspelt name is not
// noticed here; it shows as a failed check in the report.
std::string FakeFolder(const std::string& name) {
  return std::string(FAKE_PLUGINS_DIR) + "/" + name;
}

// The line of the report for the check `id`, without its title: "FAIL id: detail"; "" when
// there is none.
std::string LineOf(const Report& run, const std::string& id) {
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    for (const char* verdict : {"PASS ", "FAIL ", "SKIP "}) {
      // The " (" after the id keeps an id from matching a longer one that begins with it.
      const std::string head = verdict + id + " (";
      // The first "): " ends the title, so a title must not contain one itself; the detail after
      // it may.
      const size_t titleEnd = line.find("): ");
      if (line.rfind(head, 0) == 0 && titleEnd != std::string::npos) {
        // Copying from the colon on drops the title: "FAIL library.file (some title): no library"
        // becomes "FAIL library.file: no library".
        return verdict + id + line.substr(titleEnd + 1);
      }
    }
  }
  return "";
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The sizes are compared first because the subtraction is unsigned: with a text shorter than the
  // ending it would wrap round to a huge position, and compare would throw.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int Count(const std::string& text, const std::string& word) {
  int count = 0;
  // The search goes on one character after each hit and ends when find gives npos.
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    ++count;
  }
  return count;
}

TEST(Validate, TheBuiltPluginFolderPassesEveryCheck) {
  const Report run = ValidateFolder(FERRULE_PLUGIN_DIR, "10");
  EXPECT_EQ(run.status, 0) << run.out;
  // The newline ties the word to the start of a line, so a detail that mentions PASS is not
  // counted. The first check is counted too, since the report opens with a line naming the folder.
  // FAIL and SKIP below are looked for anywhere, which is stricter.
  EXPECT_EQ(Count(run.out, "\nPASS "), 13) << run.out;
  EXPECT_EQ(Count(run.out, "FAIL"), 0) << run.out;
  EXPECT_EQ(Count(run.out, "SKIP"), 0) << run.out;
  EXPECT_TRUE(EndsWith(run.out, "\n13 of 13 checks passed\n")) << run.out;
}

// A plug-in of another name and record tag: every check passes, and those that leave out the
// ferrule panel's own expectations say so.
TEST(Validate, AnotherWellBehavedPluginPassesEveryCheck) {
  const Report run = ValidateFolder(FakeFolder("knob"), "10");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(EndsWith(run.out, "\n13 of 13 checks passed\n")) << run.out;
  // The exact ending of a detail when the panel has no view "lock_aspect". The three keys are
  // "on", "mode" and "level", which the fake's Read writes.
  const std::string leftOut =
      "; records tagged \"knob\" with the 3 keys of a fresh panel's record; no view "
      "lock_aspect: the ferrule panel's own checks left out";
  for (const char* id : {"panel.create-gui-flags", "panel.broken-description", "panel.no-panel",
                         "panel.round-trips", "sessions.random"}) {
    EXPECT_TRUE(EndsWith(LineOf(run, id), leftOut)) << run.out;
  }
  // One mention for each of the five checks above, so no other check speaks of the view.
  EXPECT_EQ(Count(run.out, "lock_aspect"), 5) << run.out;
}

// The ferrule panel (it holds "lock_aspect") gets its own checks, none left out.
TEST(Validate, TheFerrulePanelGetsItsOwnChecks) {
  const Report run = ValidateFolder(FERRULE_PLUGIN_DIR, "2");
  // The four flag values are the combinations of 0x4 and 0x8. The heights follow from the width:
  // 1920 * 3 / 4 = 1440, and 1920 * 9 / 16 = 1080.
  EXPECT_EQ(LineOf(run, "panel.create-gui-flags"),
            "PASS panel.create-gui-flags: flags 0, 0x4, 0x8 and 0xC each give a view and a panel; "
            "the packetizer controls stay only with 0x4; a width of 1920 locks the height to "
            "1440 (4:3), or with 0x8 to 1080 (16:9)");
  EXPECT_EQ(LineOf(run, "panel.round-trips"),
            "PASS panel.round-trips: 6 records settle: at once when the controls can show them, "
            "else a round later; the packetizer keys come from the stored tracks");
  EXPECT_EQ(Count(run.out, "left out"), 0) << run.out;
}

TEST(Validate, TheSameSeedGivesTheSameReport) {
  // Two separate runs are compared as whole texts, so the report must not hold anything that
  // differs from run to run, such as a duration or the name of a temporary folder.
  EXPECT_EQ(
      Validate({"--plugin-dir", FERRULE_PLUGIN_DIR, "--seed", "77", "--iterations", "4"}).out,
      Validate({"--plugin-dir", FERRULE_PLUGIN_DIR, "--seed", "77", "--iterations", "4"}).out);
}

TEST(Validate, AnEmptyFolderFailsTheLibraryCheckAndSkipsTheRest) {
  ferrule_host::ScratchFolder empty;
  const Report run = ValidateFolder(empty.Path());
  EXPECT_EQ(run.status, 1);
  // One failure and twelve skips make up the thirteen checks: a check whose need is not met is
  // still listed.
  EXPECT_EQ(Count(run.out, "\nFAIL "), 1) << run.out;
  EXPECT_EQ(Count(run.out, "\nSKIP "), 12) << run.out;
  EXPECT_EQ(LineOf(run, "library.file"), "FAIL library.file: the folder holds no plug-in library");
  EXPECT_EQ(LineOf(run, "library.exports"),
            "SKIP library.exports: needs library.file, which failed");
  // A skip names the check it needs directly and, when that one was skipped as well, the failure
  // at the root of the chain.
  EXPECT_EQ(LineOf(run, "sessions.random"),
            "SKIP sessions.random: needs panel.create-gui-flags, which was skipped: library.file "
            "failed");
  // The total counts the checks that ran, so it is "0 of 1" and not "0 of 13"; the skipped ones
  // are given apart.
  EXPECT_TRUE(EndsWith(run.out,
                       "\n0 of 1 checks passed, 12 skipped\nFirst failure, the one to fix first: "
                       "library.file: the folder holds no plug-in library\n"))
      << run.out;
}

TEST(Validate, AFolderWithoutItsPanelDescriptionFailsTheChecksThatNeedIt) {
  ferrule_host::ScratchFolder folder;
  std::error_code error;
  // The description is removed from a copy, because the other tests use the build's own folder.
  std::filesystem::copy(FERRULE_PLUGIN_DIR, folder.Path(), std::filesystem::copy_options::recursive,
                        error);
  ASSERT_FALSE(error);
  std::filesystem::remove(folder.File("ferrule.xml"));
  const Report run = ValidateFolder(folder.Path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(LineOf(run, "panel.create-gui-flags"),
            "FAIL panel.create-gui-flags: flags 0x0: CreateGUI gives status -3033");
  // Checks that do not need the description must still pass, which shows that one missing file
  // does not fail the whole folder.
  EXPECT_EQ(LineOf(run, "panel.missing-description").substr(0, 4), "PASS");
  EXPECT_EQ(LineOf(run, "library.exports").substr(0, 4), "PASS");
  EXPECT_EQ(LineOf(run, "sessions.random"),
            "SKIP sessions.random: needs panel.create-gui-flags, which failed");
  // With --only, the check that it needs is not part of the run, so sessions.random is not
  // skipped. It runs and has to find a reason of its own.
  const Report alone = ValidateFolder(folder.Path(), "3", {"--only", "sessions.random"});
  EXPECT_EQ(LineOf(alone, "sessions.random"),
            "FAIL sessions.random: no session could make a panel, so none read a record back");
}

// A crash in a check's process must reach the validator as the signal: a sanitizer's own
// handler would report it and exit 1 instead.
void LetCrashesEndTheChecksProcesses() {
  // Both variables are set whichever sanitizer the build uses; a build without one does not read
  // them.
  for (const char* variable : {"ASAN_OPTIONS", "TSAN_OPTIONS"}) {
    const char* value = getenv(variable);
    const std::string options = value != nullptr ? value : "";
    // This function is called from more than one place in the process, and the search keeps the
    // option from being added a second time.
    if (options.find(":handle_segv=0") == std::string::npos) {
      // The option is appended so that those already set stay in force. Options are separated by
      // colons, and the leading one does no harm when the variable was empty.
      setenv(variable, (options + ":handle_segv=0").c_str(), 1);
    }
  }
}

struct FaultCase {
  const char* folder;  // below FAKE_PLUGINS_DIR
  const char* check;
  const char* line;                    // the report's line for that check
  // When not empty, it must begin with "--only" and the list of checks: the test reads that list
  // from more[1] to work out how many lines to expect.
  std::vector<std::string> more = {};  // options after --plugin-dir and --iterations
};

// A folder can appear several times: in a full run a later check is skipped, and with --only it
// runs alone and gives its own reason. In "leaky_lookup" a lookup takes two references and its
// release gives back one, so one stays behind each time: a count of 201 is the first reference and
// 200 left over. Folder, check and the presence of options together must be unique, as
// FaultCaseName builds the test's name from them.
const FaultCase kFaultCases[] = {
    {"missing_shutdown", "library.exports",
     "FAIL library.exports: libferrule.so does not export sparPlugin_Shutdown"},
    {"missing_shutdown", "object.balanced-lookups",
     "SKIP object.balanced-lookups: needs object.counts, which was skipped: library.exports "
     "failed"},
    {"missing_shutdown",
     "object.balanced-lookups",
     "FAIL object.balanced-lookups: the plug-in cannot be started: the plug-in library does not "
     "export sparPlugin_Shutdown",
     {"--only", "object.balanced-lookups"}},
    {"missing_query", "library.exports",
     "FAIL library.exports: libferrule.so does not export sparPlugin_QueryInterface"},
    {"missing_query",
     "sessions.random",
     "FAIL sessions.random: session 0 (--seed 1 --iterations 1) the plug-in cannot be loaded: the "
     "plug-in library does not export sparPlugin_QueryInterface",
     {"--only", "sessions.random"}},
    {"missing_query", "object.counts", "SKIP object.counts: needs library.exports, which failed"},
    {"leaky_lookup", "object.counts",
     "FAIL object.counts: sparPlugin_QueryInterface(object, \"sparXIPluginInfo\", &out) takes 2 "
     "references: the count went from 1 to 3 (the count after each step: sparPlugin_Startup 1; "
     "sparPlugin_QueryInterface(object, \"sparXIPluginInfo\", &out) 3)"},
    {"leaky_lookup",
     "object.shared-count",
     "FAIL object.shared-count: holding the export-GUI interface does not show in the object's "
     "count",
     {"--only", "object.shared-count"}},
    {"leaky_lookup",
     "object.interfaces",
     "FAIL object.interfaces: sparPlugin_QueryInterface: a lookup of \"sparXIPluginInfo\" takes 2 "
     "references, not 1",
     {"--only", "object.interfaces"}},
    {"leaky_lookup",
     "object.balanced-lookups",
     "FAIL object.balanced-lookups: after balanced lookups the count is 201, not 1",
     {"--only", "object.balanced-lookups"}},
    {"forgetful_lookup", "object.counts",
     "FAIL object.counts: sparPlugin_QueryInterface(object, \"moXIExportGUI\", &out) returned 0 "
     "without AddRef: the count stayed 1, and the host's Release of it would destroy the object "
     "under it (the count after each step: sparPlugin_Startup 1; "
     "sparPlugin_QueryInterface(object, \"sparXIPluginInfo\", &out) 2, Release 1; "
     "sparPlugin_QueryInterface(object, \"moXIExportGUI\", &out) 1)"},
    {"forgetful_lookup", "object.interfaces",
     "SKIP object.interfaces: needs object.counts, which failed"},
    {"forgetful_lookup", "panel.no-panel",
     "SKIP panel.no-panel: needs object.interfaces, which was skipped: object.counts failed"},
    {"info_needs_all", "object.info-null-pointers",
     "FAIL object.info-null-pointers: GetInfo writes another string when other pointers are "
     "null"},
    {"info_needs_all", "object.interfaces",
     "PASS object.interfaces: \"sparXIPluginInfo\" gives the object, \"moXIExportGUI\" its "
     "export-GUI part, one reference each, through the entry point and both parts alike; "
     "\"noSuchInterface\" and near misses are refused with -2147467262 and take none"},
    {"info_needs_all", "panel.create-gui-flags",
     "SKIP panel.create-gui-flags: needs object.info-null-pointers, which failed"},
    {"info_null_write", "object.info-null-pointers",
     "FAIL object.info-null-pointers: crashed: the check's process was killed by signal 11 "
     "(Segmentation fault) before giving a result; the last plug-in calls:"},
    {"info_null_write", "panel.round-trips",
     "SKIP panel.round-trips: needs panel.create-gui-flags, which was skipped: "
     "object.info-null-pointers failed"},
    {"crashing_startup", "library.exports",
     "PASS library.exports: libferrule.so exports sparPlugin_Startup, sparPlugin_QueryInterface "
     "and sparPlugin_Shutdown"},
    {"crashing_startup", "object.counts",
     "FAIL object.counts: crashed: the check's process was killed by signal 11 (Segmentation "
     "fault) before giving a result; the last plug-in calls:"},
    {"crashing_startup",
     "sessions.random",
     "FAIL sessions.random: crashed: the check's process was killed by signal 11 (Segmentation "
     "fault) before giving a result; the last plug-in calls:",
     {"--only", "sessions.random"}},
    {"hanging_gui",
     "panel.create-gui-flags",
     "FAIL panel.create-gui-flags: hung: the check's process did not end within 0.5 s and was "
     "killed before giving a result; the last plug-in calls:",
     {"--only", "library.exports,panel.create-gui-flags", "--timeout", "0.5"}},
    {"forging_startup",
     "object.interfaces",
     "FAIL object.interfaces: exited: the check's process exited with status 0 before giving a "
     "result; the last plug-in calls:",
     {"--only", "object.interfaces"}},
    {"forking_startup", "object.interfaces",
     "PASS object.interfaces: \"sparXIPluginInfo\" gives the object, \"moXIExportGUI\" its "
     "export-GUI part, one reference each, through the entry point and both parts alike; "
     "\"noSuchInterface\" and near misses are refused with -2147467262 and take none"},
    {"forking_gui",
     "panel.create-gui-flags",
     "FAIL panel.create-gui-flags: hung: the check's process did not end within 0.5 s and was "
     "killed before giving a result; the last plug-in calls:",
     {"--only", "library.*,panel.create-gui-flags", "--timeout", "0.5"}},
    {"knob_dropped_key", "sessions.random",
     "FAIL sessions.random: session 0 (--seed 1 --iterations 1) after \"click knob_on\": the "
     "record lacks level; the session as a script:"},
    {"knob_dropped_key", "panel.create-gui-flags",
     "PASS panel.create-gui-flags: flags 0, 0x4, 0x8 and 0xC each give status 0, a view and a "
     "panel; records tagged \"knob\" with the 3 keys of a fresh panel's record; no view "
     "lock_aspect: the ferrule panel's own checks left out"},
    {"knob_crashing_reset", "sessions.random",
     "FAIL sessions.random: crashed: the check's process was killed by signal 11 (Segmentation "
     "fault) before giving a result; the last plug-in calls:"},
    {"hanging_gui",
     "library.exports",
     "PASS library.exports: libferrule.so exports sparPlugin_Startup, sparPlugin_QueryInterface "
     "and sparPlugin_Shutdown",
     {"--only", "library.exports,panel.create-gui-flags", "--timeout", "0.5"}},
};

class ValidateFault : public testing::TestWithParam<FaultCase> {
 protected:
  // GoogleTest calls this once before the first case of the suite, so the variables are in place
  // before a check's process starts.
  static void SetUpTestSuite() { LetCrashesEndTheChecksProcesses(); }
};

// A case's line holds the first line of its check's detail; a crash or hang goes on with the
// last plug-in calls.
TEST_P(ValidateFault, GivesItsCheckTheReasonAndStillSumsUp) {
  const FaultCase& fault = GetParam();
  const Report run = ValidateFolder(FakeFolder(fault.folder), "3", fault.more);
  // This holds for the rows that expect a PASS or SKIP line too: their folder has a fault that
  // fails some other check of the same run. "forking_startup", for instance, passes
  // object.interfaces but cannot make a panel.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(LineOf(run, fault.check), fault.line) << run.out;
  std::vector<std::string> only;
  // Without options the string is empty, the loop adds no word, and the selection below is that of
  // a run without --only.
  std::istringstream words(fault.more.empty() ? "" : fault.more[1]);
  for (std::string word; std::getline(words, word, ',');) only.push_back(word);
  const std::vector<ferrule_host::NamedCheck> all = ferrule_host::EngineChecks();
  std::vector<const ferrule_host::NamedCheck*> selected;
  std::string error;
  // The validator's own selection resolves patterns such as "library.*", so the expected number
  // follows the list of checks and need not be written into the table.
  ASSERT_TRUE(ferrule_host::SelectChecks(all, only, {}, &selected, &error));
  const size_t checks = selected.size();
  // The verdicts must add up to the checks selected: a crash, a hang or an early exit in one check
  // must not lose the lines of those after it.
  EXPECT_EQ(
      size_t(Count(run.out, "\nPASS ") + Count(run.out, "\nFAIL ") + Count(run.out, "\nSKIP ")),
      checks)
      << run.out;
  // The summary comes after the last check, so finding it shows that the run went on to its end.
  EXPECT_NE(run.out.find("\nFirst failure, the one to fix first: "), std::string::npos) << run.out;
}

// The whole report of a plug-in whose GetInfo writes through null pointers: the crash with
// the calls that led to it, the panel checks skipped, the cause named last.
TEST(Validate, ACrashEndsWithTheLastCallsAndTheChecksThatNeedItSkip) {
  // Needed here as well: the call in ValidateFault covers another suite, and this test may run
  // without it.
  LetCrashesEndTheChecksProcesses();
  const Report run = ValidateFolder(FakeFolder("info_null_write"), "3",
                                    {"--only", "object.info-null-pointers,panel.*"});
  EXPECT_EQ(run.status, 1);
  // The text is used twice below, as the check's own line and as the closing summary. The first
  // GetInfo call, with all three pointers given, returns 0; the second, with nulls, is the one
  // left open.
  const std::string crash =
      "object.info-null-pointers: crashed: the check's process was killed by signal 11 "
      "(Segmentation fault) before giving a result; the last plug-in calls:\n"
      "  sparPlugin_Startup(&object) -> an object\n"
      "  GetInfo(&name, &author, &copyright) -> 0\n"
      "  GetInfo(null, null, null): did not return\n";
  // The report puts the title between the id and the detail, so the id is cut off the front of the
  // text and written again with its title.
  EXPECT_NE(run.out.find("\nFAIL object.info-null-pointers (the information with null "
                         "pointers): " +
                         crash.substr(crash.find(": ") + 2)),
            std::string::npos)
      << run.out;
  // The pattern "panel.*" selects five checks. All are skipped because the check they depend on,
  // directly or through another, has failed.
  EXPECT_EQ(Count(run.out, "\nSKIP panel."), 5) << run.out;
  EXPECT_TRUE(EndsWith(run.out,
                       "\n0 of 1 checks passed, 5 skipped\nFirst failure, the one to fix "
                       "first: " +
                           crash))
      << run.out;
}

TEST(Validate, ATruncatedLibraryIsDamagedForEveryCheckThatRuns) {
  // The reason for the damage is the same text wherever it is met; the checks below differ in the
  // words they put before it.
  const std::string damaged = "the plug-in library \"" + FakeFolder("truncated") +
                              "/libferrule.so\" is damaged: it is only 4096 bytes long, and "
                              "its segments lie past the end";
  const Report run = ValidateFolder(FakeFolder("truncated"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(LineOf(run, "library.file"), "FAIL library.file: " + damaged);
  // The full run stops at library.file: one check ran and failed, and the other twelve are
  // skipped.
  EXPECT_NE(run.out.find("0 of 1 checks passed, 12 skipped\n"), std::string::npos) << run.out;
  // Alone, each check says so as it meets it.
  const struct {
    const char* id;
    std::string line;
  } alone[] = {
      {"library.exports", "FAIL library.exports: " + damaged},
      {"object.interfaces", "FAIL object.interfaces: the plug-in cannot be started: " + damaged},
      {"panel.no-panel", "FAIL panel.no-panel: the plug-in cannot be loaded: " + damaged},
  };
  for (const auto& entry : alone) {
    // Selected alone, a check does not wait for library.file and meets the damaged library itself.
    const Report each = ValidateFolder(FakeFolder("truncated"), "3", {"--only", entry.id});
    EXPECT_EQ(LineOf(each, entry.id), entry.line);
  }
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
  // The fake asks for 128 blocks of 64 MiB, 8192 MiB in all, which is over both the default limit
  // of 2048 and the 1024 given. A limit of 0 means none: the allocation goes through and CreateGUI
  // returns its usual -3033.
  const struct {
    std::vector<std::string> more;
    const char* line;
  } cases[] = {
      {{},
       "FAIL panel.create-gui-flags: out of memory: the check's process went over its limit of "
       "2048 MiB; the last plug-in calls:"},
      {{"--memory", "1024"},
       "FAIL panel.create-gui-flags: out of memory: the check's process went over its limit of "
       "1024 MiB; the last plug-in calls:"},
      {{"--memory", "0"}, "FAIL panel.create-gui-flags: flags 0x0: CreateGUI gives status -3033"},
  };
  for (const auto& entry : cases) {
    std::vector<std::string> more = {"--only", "panel.create-gui-flags"};
    more.insert(more.end(), entry.more.begin(), entry.more.end());
    const Report run = ValidateFolder(FakeFolder("hungry_gui"), "1", more);
    // The check fails in all three cases, as the fake never makes a panel; the limit changes the
    // reason, not the exit status.
    EXPECT_EQ(run.status, 1);
    // LineOf gives the first line of the detail, so the calls listed after an "out of memory" line
    // are not compared.
    EXPECT_EQ(LineOf(run, "panel.create-gui-flags"), entry.line) << run.out;
  }
}

TEST(Validate, NoIterationsSkipsTheRandomSessions) {
  const Report run = ValidateFolder(FERRULE_PLUGIN_DIR, "0");
  // A check skipped at the user's wish is not a failure: the status stays 0, and the total below
  // counts the twelve others.
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(LineOf(run, "sessions.random"),
            "SKIP sessions.random: --iterations 0 asks for no random session");
  EXPECT_TRUE(EndsWith(run.out, "\n12 of 12 checks passed, 1 skipped\n")) << run.out;
}

// The ids of the checks that the report lists, in its order.
std::vector<std::string> ReportedIds(const Report& run) {
  std::vector<std::string> ids;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    // For "PASS library.file (title): detail" the first space is at 4 and " (" at 17, so 12
    // characters are taken from position 5: "library.file".
    const size_t space = line.find(' ');
    const size_t title = line.find(" (");
    // The verdict is tested before the positions are used. The heading, the summary and the
    // indented plug-in calls do not begin with one, and a line without a space would give npos.
    if (line.rfind("PASS ", 0) == 0 || line.rfind("FAIL ", 0) == 0 || line.rfind("SKIP ", 0) == 0) {
      ids.push_back(line.substr(space + 1, title - space - 1));
    }
  }
  return ids;
}

TEST(Validate, OnlyAndSkipPickChecksByIdAndPatternInTheValidatorsOrder) {
  using Ids = std::vector<std::string>;
  const struct {
    Ids words;
    // The order is the validator's, not that of the words, and a check named twice runs once.
    // "*.?o*" wants an "o" as the second letter after the dot, as in "counts", "no-panel" and
    // "round-trips". In the last row "*count*" removes object.counts and object.shared-count, and
    // "object.info-*" removes object.info-null-pointers.
    Ids ids;
  } cases[] = {
      {{"--only", "panel.no-panel,library.exports,panel.no-panel"},
       {"library.exports", "panel.no-panel"}},
      {{"--only", "library.*"}, {"library.file", "library.exports"}},
      {{"--only", "*.?o*"}, {"object.counts", "panel.no-panel", "panel.round-trips"}},
      {{"--only", "object.*", "--skip", "*count*,object.info-*"},
       {"object.interfaces", "object.balanced-lookups"}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.words[1]);
    const Report run = ValidateFolder(FERRULE_PLUGIN_DIR, "1", entry.words);
    // These checks pass although those they need were not selected: a need that is not part of the
    // run holds nothing back.
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(ReportedIds(run), entry.ids) << run.out;
  }
}

TEST(Validate, ListPrintsEveryCheckWithItsTitleAndRunsNone) {
  // The folder does not exist, yet the status is 0 and nothing is written to the error stream, so
  // the list does not depend on a plug-in.
  const Report run = Validate({"--list", "--plugin-dir", "/no/such/folder"});
  EXPECT_EQ(run.status, 0);
  std::string ids;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    // The id ends at the first space; the ids are joined with a space after each, which is why the
    // expected text ends in one.
    ids += line.substr(0, line.find(' ')) + " ";
    // The title must start at least two columns after the end of the id, so that the two stand
    // apart even beside the longest id.
    EXPECT_GT(line.find_first_not_of(' ', line.find(' ')), line.find(' ') + 1) << line;
  }
  EXPECT_EQ(ids,
            "library.file library.exports object.counts object.interfaces object.shared-count "
            "object.balanced-lookups object.info-null-pointers panel.create-gui-flags "
            "panel.missing-description panel.broken-description panel.no-panel "
            "panel.round-trips sessions.random ");
  EXPECT_EQ(run.err, "");
}

// --in-process runs the checks in the test's own process: no child to start, so a time limit
// that no child could meet holds no check back.
TEST(Validate, InProcessRunsTheChecksWithoutAChild) {
  // A thousandth of a second is too short for a child process to start and finish a check, so the
  // isolated run must report a hang.
  const std::vector<std::string> words = {"--only", "library.*", "--timeout", "0.001"};
  const Report isolated = ValidateFolder(FERRULE_PLUGIN_DIR, "1", words);
  EXPECT_EQ(isolated.status, 1) << isolated.out;
  EXPECT_NE(LineOf(isolated, "library.file").find("FAIL library.file: hung: "), std::string::npos)
      << isolated.out;
  // The same words with one more: the two runs differ in nothing but --in-process, so the change
  // from status 1 to 0 comes from it.
  std::vector<std::string> inProcess = words;
  inProcess.push_back("--in-process");
  const Report run = ValidateFolder(FERRULE_PLUGIN_DIR, "1", inProcess);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(EndsWith(run.out, "\n2 of 2 checks passed\n")) << run.out;
}

// The folder as the library file or as the one argument; --in-process runs the same checks.
TEST(Validate, TheFolderComesAsTheLibraryFileOrAnArgument) {
  const std::string library = std::string(FERRULE_PLUGIN_DIR) + "/libferrule.so";
  // Each way selects the same three checks: the two of the library and panel.missing-description.
  const std::vector<std::vector<std::string>> ways = {
      {"--plugin-dir", library, "--only", "library.*,panel.missing-description"},
      {FERRULE_PLUGIN_DIR, "--only", "library.*,panel.missing-description"},
      {library, "--only", "library.*,panel.missing-description", "--in-process"},
  };
  for (const std::vector<std::string>& way : ways) {
    SCOPED_TRACE(way[0] + " " + way[1]);
    const Report run = Validate(way);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(EndsWith(run.out, "\n3 of 3 checks passed\n")) << run.out;
    // The heading names the folder even when the library file was given. Calling rfind with
    // position 0 tests the beginning of the text only.
    EXPECT_EQ(
        run.out.rfind("Validating the plug-in folder " + std::string(FERRULE_PLUGIN_DIR) + "\n", 0),
        0u)
        << run.out;
  }
}

// "crashing_startup_object_counts": the folder and the check, as a test name takes them.
std::string FaultCaseName(const testing::TestParamInfo<FaultCase>& param) {
  // The suffix tells apart two rows with the same folder and check, one of them with options:
  // "missing_shutdown" has such a pair for object.balanced-lookups. GoogleTest refuses a name that
  // occurs twice.
  std::string name = std::string(param.param.folder) + "_" + param.param.check +
                     (param.param.more.empty() ? "" : "_with_options");
  for (char& c : name) {
    // GoogleTest takes letters, digits and underscores in a parameter's name, so the dots and
    // hyphens of an id are replaced. The cast matters because isalnum is undefined for a negative
    // char.
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// A row added to kFaultCases becomes a test of its own, which can be picked by the name that
// FaultCaseName gives it.
INSTANTIATE_TEST_SUITE_P(Table, ValidateFault, testing::ValuesIn(kFaultCases), FaultCaseName);

TEST(Validate, CommandLine) {
  const struct {
    std::vector<std::string> args;
    // Status 2 stands for a command line that cannot be carried out, as opposed to 1 for a check
    // that failed.
    int status;
    // The message without the hint that follows it; the loop adds that line to each row. The lists
    // of checks are taken from EngineChecks, so they stay right when a check is added.
    std::string err;
  } cases[] = {
      {{"--iterations", "many"},
       2,
       "ferrule-host validate: --iterations needs a number from 0 to 4294967295\n"},
      {{"--seed"}, 2, "ferrule-host validate: --seed needs a value\n"},
      // It tries every combination of flags and makes its own records.
      {{"--flags", "4"}, 2, "ferrule-host validate: unknown option \"--flags\"\n"},
      {{"--settings", "movie.xml"}, 2, "ferrule-host validate: unknown option \"--settings\"\n"},
      {{"plugin", "other"},
       2,
       "ferrule-host validate: more than one dir given (\"plugin\" and \"other\")\n"},
      {{"plugin", "--plugin-dir", "other"},
       2,
       "ferrule-host validate: the plug-in folder given twice (\"plugin\" and --plugin-dir "
       "\"other\")\n"},
      {{"--frobnicate"}, 2, "ferrule-host validate: unknown option \"--frobnicate\"\n"},
      {{"--only", "library.exports,nothing"},
       2,
       ("ferrule-host validate: \"nothing\" in --only matches no check; the checks are:\n" +
        ferrule_host::CheckNameList(ferrule_host::EngineChecks()))},
      {{"--skip", "panels*"},
       2,
       ("ferrule-host validate: \"panels*\" in --skip matches no check; the checks are:\n" +
        ferrule_host::CheckNameList(ferrule_host::EngineChecks()))},
      {{"--only", "object.*", "--skip", "object.*"},
       2,
       "ferrule-host validate: nothing to check: --skip leaves out every check selected\n"},
      {{"--only", "sessions.random", "--iterations", "0"},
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
    // Not even the heading with the folder is printed: the mistake is reported before the report
    // begins. That includes the JUnit path, which has to be writable before the checks run.
    EXPECT_EQ(run.out, "");
  }
  const Report help = Validate({"--help"});
  // Help that was asked for is a success and goes to the output stream, unlike the hint after a
  // mistake.
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: ferrule-host validate [OPTIONS] [DIR]\n", 0), 0u);
}

}  // namespace
