// ferrule-host run against the built plug-in, in process, through the options the command
// line fills: every way a script, a settings file or a status can go wrong, with the message
// on standard error and the exit status. The messages are the same natively and under Wine.
#include "run/run_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "command/exit_status.h"
#include "script/script_reader.h"
#include "validate/scratch_folder.h"

namespace ferrule_host {
namespace {

// Where the script comes from.
enum class Source { kFile, kStdin, kNone, kDirectory, kMissing, kOversizedFile, kDevice, kFifo };

// One row of the table: what RunCommand is given, then what it must answer. The rows are filled by
// position, so a new field has to be added to each of them in the same place.
struct RunCase {
  // Becomes the test's name once its other characters are turned into underscores. Two rows whose
  // texts differ only in punctuation would clash, as GoogleTest wants the names within a suite to
  // be unique.
  const char* what;
  Source source;
  std::string script;                // the script's bytes (file or standard input)
  std::vector<std::string> options;  // "--strict", "--settings {SETTINGS}"
  // Written to "settings.xml" in every case, but RunCommand is told of it only when the options
  // hold "--settings". In the row with the NUL the root element takes 27 bytes, so the message
  // gives column 28.
  std::string settings;              // the bytes of the settings file
  // When true, the command runs on a copy of the plug-in folder, so the built folder that the
  // other cases use is left as it is.
  bool withoutPanelDescription;      // a plug-in folder without "ferrule.xml"
  int exit;
  // Compared whole once the placeholders are filled in, so one extra line on standard error fails
  // the case.
  std::string stderrText;  // "{SCRIPT}" and "{SETTINGS}" stand for the paths
  // Only the start of the output is compared, so a row does not depend on the rest of a record.
  // Empty means that nothing at all may be printed.
  std::string stdoutStart;
};

// Holds neither the program's name nor a place, because these vary: the rows put "ferrule-host:
// {SCRIPT}:2: " before it for a script line and "ferrule-host: " alone for the implicit get.
const std::string kNoPanel =
    "get: status -3032: there is no panel: GetSettings and SetSettings need one that CreateGUI "
    "made\n";
// Complete with the program's name, as this message names no script line. It stands above the
// table because objects at namespace scope in one source file are initialised in the order of
// their definitions, and the rows copy it.
const std::string kNoGui =
    "ferrule-host: create: status -3033: the panel could not be made: \"ferrule.xml\" is "
    "missing or was refused\n";
// One byte past the cap, so 65537 bytes against the 65536 in the messages: the shortest line that
// must be refused.
const std::string kLongLine(ScriptReader::kMaxLineBytes + 1, 'x');
// Exactly at the cap: "#" and 65535 more bytes. Being a comment it prints nothing, so the "<movie"
// its row expects comes from the "get" after it, which shows that reading goes on past the line.
const std::string kLongestComment = "#" + std::string(ScriptReader::kMaxLineBytes - 1, 'x');

const RunCase kRunCases[] = {
    {"a directory",
     Source::kDirectory,
     "",
     {},
     "",
     false,
     kExitBadInput,
     "ferrule-host: {SCRIPT}: cannot read the script: it is a directory\n",
     ""},
    {"a missing file",
     Source::kMissing,
     "",
     {},
     "",
     false,
     kExitBadInput,
     "ferrule-host: {SCRIPT}: cannot read the script\n",
     ""},
    {"a file over the size cap",
     Source::kOversizedFile,
     "",
     {},
     "",
     false,
     kExitBadInput,
     "ferrule-host: {SCRIPT}: cannot read the script: it is larger than 16777216 bytes\n",
     ""},
    {"a line over the cap",
     Source::kFile,
     "get\n" + kLongLine + "\nget\n",
     {},
     "",
     false,
     kExitBadInput,
     "ferrule-host: {SCRIPT}:2: the line is longer than 65536 bytes\n",
     "<movie"},
    {"a line over the cap on standard input",
     Source::kStdin,
     kLongLine,
     {},
     "",
     false,
     kExitBadInput,
     "ferrule-host: -:1: the line is longer than 65536 bytes\n",
     ""},
    {"a line as long as the cap",
     Source::kFile,
     kLongestComment + "\nget",
     {},
     "",
     false,
     kExitDone,
     "",
     "<movie"},
    {"a NUL byte in a line",
     Source::kFile,
     std::string("get\ntype video_width 64\0 0\n", 26),
     {},
     "",
     false,
     kExitBadInput,
     "ferrule-host: {SCRIPT}:2: the line holds a NUL byte (byte 20)\n",
     "<movie"},
    {"a byte-order mark",
     Source::kFile,
     "\xEF\xBB\xBFshow video_width\n",
     {},
     "",
     false,
     kExitDone,
     "",
     "<view name=\"video_width\""},
    {"a byte-order mark on standard input",
     Source::kStdin,
     "\xEF\xBB\xBF"
     "close\nget\n",
     {},
     "",
     false,
     kExitDone,
     "ferrule-host: -:2: " + kNoPanel,
     "status -3032\n"},
    {"a byte-order mark past the start",
     Source::kFile,
     "get\n\xEF\xBB\xBFget\n",
     {},
     "",
     false,
     kExitBadInput,
     "ferrule-host: {SCRIPT}:2: unknown action \"\xEF\xBB\xBFget\"; actions: get "
     "apply type choose slide click set command show views close create\n",
     "<movie"},
    {"a status",
     Source::kFile,
     "close\nget\n",
     {},
     "",
     false,
     kExitDone,
     "ferrule-host: {SCRIPT}:2: " + kNoPanel,
     "status -3032\n"},
    {"a status under --strict",
     Source::kFile,
     "close\nget\n",
     {"--strict"},
     "",
     false,
     kExitStrictStatus,
     "ferrule-host: {SCRIPT}:2: " + kNoPanel,
     "status -3032\n"},
    {"no status under --strict",
     Source::kFile,
     "get\n",
     {"--strict"},
     "",
     false,
     kExitDone,
     "",
     "<movie"},
    {"no panel description", Source::kFile, "", {}, "", true, kExitDone, kNoGui, "status -3033\n"},
    {"no panel description, no script: the implicit get has no place to name",
     Source::kNone,
     "",
     {},
     "",
     true,
     kExitDone,
     kNoGui + "ferrule-host: " + kNoPanel,
     "status -3033\nstatus -3032\n"},
    {"no panel description under --strict",
     Source::kFile,
     "",
     {"--strict"},
     "",
     true,
     kExitStrictStatus,
     kNoGui,
     "status -3033\n"},
    {"a settings file with a NUL and garbage after its root",
     Source::kFile,
     "get\n",
     {"--settings", "{SETTINGS}"},
     std::string("<movie format=\"QuickTime\"/>\0garbage", 36),
     false,
     kExitBadInput,
     "ferrule-host: --settings \"{SETTINGS}\" is not a well-formed record: line 1, column 28: a "
     "NUL byte, which XML does not allow\n",
     ""},
    {"choose past the menu",
     Source::kFile,
     "choose video_fps_combo 99\n",
     {},
     "",
     false,
     kExitBadInput,
     "ferrule-host: {SCRIPT}:1: choose: INDEX 99 is outside the menu of \"video_fps_combo\", "
     "which has 15 items (its items are 0 to 14)\n",
     ""},
    {"set a key that is no XML name",
     Source::kFile,
     "set video_width a<b 1\nshow video_width\n",
     {},
     "",
     false,
     kExitBadInput,
     "ferrule-host: {SCRIPT}:1: KEY \"a<b\" is not an XML name\n",
     ""},
    {"a mistyped action",
     Source::kFile,
     "clik lock_aspect\n",
     {},
     "",
     false,
     kExitBadInput,
     "ferrule-host: {SCRIPT}:1: unknown action \"clik\" (did you mean \"click\"?); actions: get "
     "apply type choose slide click set command show views close create\n",
     ""},
    {"a settings record given as the script",
     Source::kFile,
     "<?xml version=\"1.0\"?>\n<movie format=\"QuickTime\"/>\n",
     {},
     "",
     false,
     kExitBadInput,
     "ferrule-host: {SCRIPT}: this looks like a settings file: give it with --settings\n",
     ""},
    {"a movie record after a byte order mark and blank lines, given as the script",
     Source::kFile,
     "\xEF\xBB\xBF\n  <movie format=\"QuickTime\"/>\n",
     {},
     "",
     false,
     kExitBadInput,
     "ferrule-host: {SCRIPT}: this looks like a settings file: give it with --settings\n",
     ""},
    {"a settings record that opens with an XML comment, given as the script",
     Source::kFile,
     "<!-- tracks -->\n<movie format=\"QuickTime\"/>\n",
     {},
     "",
     false,
     kExitBadInput,
     "ferrule-host: {SCRIPT}: this looks like a settings file: give it with --settings\n",
     ""},
    {"a script whose comment holds a record",
     Source::kFile,
     "# <movie/>\nget\n",
     {},
     "",
     false,
     kExitDone,
     "",
     "<movie"},
    {"a mistyped view",
     Source::kFile,
     "click lock_aspekt\n",
     {},
     "",
     false,
     kExitBadInput,
     "ferrule-host: {SCRIPT}:1: no view \"lock_aspekt\" (did you mean \"lock_aspect\"?)\n",
     ""},
#ifndef _WIN32
    // The reason is the XML reader's own, pugixml's here (XmlLite words it its own way).
    {"a settings file with two roots",
     Source::kFile,
     "get\n",
     {"--settings", "{SETTINGS}"},
     "<movie/>\n<movie/>",
     false,
     kExitBadInput,
     "ferrule-host: --settings \"{SETTINGS}\" is not a well-formed record: line 2, column 2: a "
     "second document element\n",
     ""},
    {"a device",
     Source::kDevice,
     "",
     {},
     "",
     false,
     kExitBadInput,
     "ferrule-host: /dev/zero: cannot read the script: it is not a regular file (a device, pipe "
     "or socket; use - to read standard input)\n",
     ""},
    // Refused without being opened: opening it would wait for a writer that never comes.
    {"a named pipe",
     Source::kFifo,
     "",
     {},
     "",
     false,
     kExitBadInput,
     "ferrule-host: {SCRIPT}: cannot read the script: it is not a regular file (a device, pipe "
     "or socket; use - to read standard input)\n",
     ""},
#endif
};

// The options of `words` set in `options`, as the command line sets them.
void ApplyOptions(const std::vector<std::string>& words, const std::string& settings,
                  HostOptions* options) {
  // Walked by index, since "--settings" uses up two words. The result goes out through a pointer
  // because FAIL() returns without a value and so needs a void function.
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "--strict") {
      options->strict = true;
    } else if (words[i] == "--settings") {
      // The word after "--settings" in a row is just the placeholder "{SETTINGS}"; the real path
      // is known only to the running test and comes in as `settings`.
      options->settingsFile = settings;
      // Steps over the placeholder, which would otherwise reach the last branch and fail the case.
      ++i;
    } else {
      // Leaves this function only: the failure is recorded, and the calling test still runs with
      // the options set so far.
      FAIL() << "no such option in these tests: " << words[i];
    }
  }
}

// `from` must not be empty: an empty text is found at any position, and the loop would not end.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a path that happened to contain the
  // placeholder would not be expanded a second time.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// A copy of the built plug-in folder without "ferrule.xml", in `folder`.
std::string PluginFolderWithoutPanelDescription(const ScratchFolder& folder) {
  // Paths travel through these tests as UTF-8 strings. u8path and u8string convert them at the
  // edges, which matters on Windows, where the native form is wide.
  const std::filesystem::path copy = std::filesystem::u8path(folder.File("plugin"));
  std::filesystem::create_directories(copy);
  // Without options, copy takes a subfolder together with the files directly in it, but not the
  // folders further down.
  for (const auto& entry : std::filesystem::directory_iterator(FERRULE_PLUGIN_DIR)) {
    if (entry.path().filename() != "ferrule.xml") {
      std::filesystem::copy(entry.path(), copy / entry.path().filename());
    }
  }
  return copy.u8string();
}

// The script argument of `run`, its file made in `folder`.
std::string ScriptArgument(const RunCase& run, const ScratchFolder& folder) {
  // Each source but kFile returns from inside the switch; kFile leaves it and has its script
  // written at the end.
  switch (run.source) {
    case Source::kStdin:
      // Tells the command to read the stream passed as `in`, which the test has filled with the
      // row's script.
      return "-";
    case Source::kNone:
      // An empty argument means that no script was given, which leads to the implicit get.
      return "";
    case Source::kDirectory:
      return folder.Path();
    case Source::kMissing:
      // A name that nothing writes, so the file cannot exist in the scratch folder.
      return folder.File("none.txt");
    case Source::kOversizedFile: {
      const std::string path = folder.File("huge.txt");
      // The file has to exist before resize_file can change its size. Its content is a good
      // script, so only the size can be the reason for the refusal.
      folder.Write("huge.txt", "get\n");
      // Grows the file to one byte over the cap, 16777217 against 16777216, without building that
      // much text in memory.
      std::filesystem::resize_file(std::filesystem::u8path(path),
                                   ScriptReader::kMaxScriptBytes + 1);
      return path;
    }
    case Source::kDevice:
      return "/dev/zero";
    case Source::kFifo: {
#ifndef _WIN32
      const std::string path = folder.File("fifo");
      // When mkfifo fails, control goes on to the failure below, as it does on Windows, where this
      // block is left out.
      if (mkfifo(path.c_str(), 0600) == 0) return path;
#endif
      // ADD_FAILURE rather than FAIL, because this function returns a string and FAIL() would
      // return nothing.
      ADD_FAILURE() << "no named pipe can be made";
      return "";
    }
    case Source::kFile:
      break;
  }
  folder.Write("script.txt", run.script);
  return folder.File("script.txt");
}

class RunCommandCase : public testing::TestWithParam<RunCase> {};

// The files are made first, because the expected messages name their paths; then the command runs
// once, and the exit status and both streams are checked.
TEST_P(RunCommandCase, GivesItsMessageAndExitStatus) {
  const RunCase& run = GetParam();
  ScratchFolder folder;
  // The script, the settings and the copied plug-in are all placed under this path, so without it
  // the test stops here.
  ASSERT_FALSE(folder.Path().empty());
  const std::string script = ScriptArgument(run, folder);
  const std::string settings = folder.File("settings.xml");
  folder.Write("settings.xml", run.settings);
  const std::string pluginDir = run.withoutPanelDescription
                                    ? PluginFolderWithoutPanelDescription(folder)
                                    : FERRULE_PLUGIN_DIR;
  HostOptions options;
  options.pluginDir = pluginDir;
  options.script = script;
  ApplyOptions(run.options, settings, &options);
  // Filled for file sources too; it is read as the script when the argument is "-".
  std::istringstream in(run.script);
  std::ostringstream out;
  std::ostringstream err;

  // EXPECT and not ASSERT, so that a wrong exit status still lets the messages below be compared
  // and shown.
  EXPECT_EQ(RunCommand(options, in, out, err), run.exit);
  std::string expected = run.stderrText;
  // For standard input the row writes "-" itself, and for the device "/dev/zero", so there is
  // nothing to replace in those.
  Replace(expected, "{SCRIPT}", script);
  Replace(expected, "{SETTINGS}", settings);
  EXPECT_EQ(err.str(), expected);
  // substr stops at the end of a shorter output, so too little output shows up as a mismatch and
  // throws nothing.
  EXPECT_EQ(out.str().substr(0, run.stdoutStart.size()), run.stdoutStart);
  // With an empty start the comparison above is "" against "" and holds for any output, so this
  // case needs a check of its own.
  if (run.stdoutStart.empty()) {
    EXPECT_EQ(out.str(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RunCommandCase, testing::ValuesIn(kRunCases),
                         [](const testing::TestParamInfo<RunCase>& test) {
                           std::string name;
                           // GoogleTest takes letters, digits and underscores in a name, so "a
                           // line over the cap" becomes "a_line_over_the_cap".
                           for (const char c : std::string(test.param.what)) {
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char may hold.
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

// A byte-order mark changes nothing of what the script prints.
TEST(RunCommandTest, AByteOrderMarkIsSkipped) {
  std::string outputs[2];
  // The two scripts are equal but for the three bytes of the mark, so a difference in the output
  // can come from nothing else.
  const char* const scripts[] = {"show video_width\nget\n", "\xEF\xBB\xBFshow video_width\nget\n"};
  for (int i = 0; i < 2; ++i) {
    std::istringstream in(scripts[i]);
    std::ostringstream out;
    std::ostringstream err;
    HostOptions options;
    options.pluginDir = FERRULE_PLUGIN_DIR;
    options.script = "-";
    EXPECT_EQ(RunCommand(options, in, out, err), kExitDone);
    EXPECT_EQ(err.str(), "");
    outputs[i] = out.str();
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  // Guards the comparison above, which two empty outputs would also pass.
  EXPECT_NE(outputs[0].find("<movie"), std::string::npos);
}

// The lines of `text`, each parsed as JSON.
std::vector<nlohmann::json> JsonLines(const std::string& text) {
  std::vector<nlohmann::json> items;
  std::istringstream in(text);
  // parse throws on a line that is not JSON, an empty one included, so stray text among the
  // objects fails the test. Empty text gives an empty list.
  for (std::string line; std::getline(in, line);) items.push_back(nlohmann::json::parse(line));
  return items;
}

// With JSON output a script file is read whole before the plug-in loads: a bad last line exits
// 2 from a plug-in folder that is not there, with the error as the only object. The same
// lines on standard input run as they come, so the missing plug-in stops them first, with
// its error of line 0 as the only object.
TEST(RunCommandJsonTest, AFileScriptIsCheckedBeforeThePlugInLoads) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  // Two good lines come before the bad one: had they been run, there would be more than the one
  // object that is expected.
  const std::string script = "show video_width\nget\nclik lock_aspect\n";
  folder.Write("script.txt", script);
  const std::string sources[] = {folder.File("script.txt"), "-"};
  // Goes with `sources` by index: the file gives kExitBadInput, standard input kExitPluginFailed.
  const int exits[] = {kExitBadInput, kExitPluginFailed};
  for (int i = 0; i < 2; ++i) {
    HostOptions options;
    // Never created, so loading must fail if it is tried at all; the exit status then tells which
    // check came first.
    options.pluginDir = folder.File("no-plugin-here");
    options.script = sources[i];
    options.format = OutputFormat::kJson;
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCommand(options, in, out, err), exits[i]) << sources[i];
    if (i == 0) {
      const std::vector<nlohmann::json> items = JsonLines(out.str());
      ASSERT_EQ(items.size(), 1u) << out.str();
      // The mistyped "clik" is on the third line, and lines are counted from 1, which leaves 0
      // free for errors outside the script.
      EXPECT_EQ(items[0]["line"], 3);
      EXPECT_EQ(items[0]["error"], "unknown action");
      EXPECT_EQ(items[0]["exit"], kExitBadInput);
    } else {
      const std::vector<nlohmann::json> items = JsonLines(out.str());
      ASSERT_EQ(items.size(), 1u) << out.str();
      EXPECT_EQ(items[0]["line"], 0);
      EXPECT_EQ(items[0]["error"], "plug-in");
      EXPECT_EQ(items[0]["exit"], kExitPluginFailed);
    }
  }
}

// Each failure before the script starts: in text nothing on `out`; in JSON the same message
// on `err` and one error object of line 0, its text that message after the program's name.
TEST(RunCommandJsonTest, AFailureBeforeTheScriptIsAnObjectOfLineZero) {
  const struct {
    const char* what;
    const char* settings;  // the --settings file's bytes; none when null
    const char* script;    // the script file's bytes; none (a missing file) when null
    bool pluginThere;
    const char* kind;
    int exit;
  } cases[] = {
      {"malformed settings", "<movie", "get\n", true, "settings", kExitBadInput},
      {"missing script", nullptr, nullptr, true, "script file", kExitBadInput},
      {"settings as the script", nullptr, "<movie/>\n", true, "script file", kExitBadInput},
      {"no plug-in", nullptr, "get\n", false, "plug-in", kExitPluginFailed},
  };
  // Each case runs twice with the same files and options, first as text and then as JSON, so the
  // two runs can be compared directly.
  for (const auto& c : cases) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    HostOptions options;
    if (c.settings != nullptr) {
      folder.Write("settings.xml", c.settings);
      options.settingsFile = folder.File("settings.xml");
    }
    // When the bytes are null nothing is written, yet the option below names the file all the
    // same: that is the missing script.
    if (c.script != nullptr) folder.Write("script.txt", c.script);
    options.script = folder.File("script.txt");
    options.pluginDir = c.pluginThere ? FERRULE_PLUGIN_DIR : folder.File("no-plugin-here");
    // Index 0 holds the text run and index 1 the JSON run, in the order of `formats`.
    std::string errors[2];
    std::string outputs[2];
    const OutputFormat formats[] = {OutputFormat::kText, OutputFormat::kJson};
    for (int i = 0; i < 2; ++i) {
      options.format = formats[i];
      std::istringstream in;
      std::ostringstream out;
      std::ostringstream err;
      EXPECT_EQ(RunCommand(options, in, out, err), c.exit) << c.what;
      errors[i] = err.str();
      outputs[i] = out.str();
    }
    EXPECT_EQ(outputs[0], "") << c.what;
    EXPECT_EQ(errors[0], errors[1]) << c.what;
    const std::string program = "ferrule-host: ";
    // rfind from position 0 can match only at the very start, which makes it a prefix test. It has
    // to be an ASSERT because the substr below counts on the prefix being there.
    ASSERT_EQ(errors[1].rfind(program, 0), 0u) << c.what << ": " << errors[1];
    // Cuts off the 14 characters of "ferrule-host: " and the final newline: a message of 16
    // characters leaves 16 - 14 - 1 = 1.
    const std::string message =
        errors[1].substr(program.size(), errors[1].size() - program.size() - 1);
    const std::vector<nlohmann::json> items = JsonLines(outputs[1]);
    ASSERT_EQ(items.size(), 1u) << c.what << ": " << outputs[1];
    // Whole objects are compared, so a key too many fails as well as a wrong value.
    EXPECT_EQ(items[0],
              (nlohmann::json{{"line", 0}, {"error", c.kind}, {"text", message}, {"exit", c.exit}}))
        << c.what;
  }
}

// Each way a line goes wrong, as the error object names it; its text is the message that
// standard error gives after "SCRIPT:LINE: ", and the lines before a line that fails as it
// runs gave their objects.
TEST(RunCommandJsonTest, EachErrorIsAnObjectOfItsKind) {
  const struct {
    // A std::string, not a pointer, because one script holds a NUL: its length of 6 is "get" and a
    // newline, the NUL, and a newline.
    std::string script;
    int line;
    const char* kind;
    size_t objectsBefore;
  } cases[] = {
      {"close\nclik lock_aspect\n", 2, "unknown action", 0},
      {"choose video_fps_combo\n", 1, "missing argument", 0},
      {"show video_width extra\n", 1, "too many arguments", 0},
      {"slide video_quality loud\n", 1, "bad value", 0},
      {"create 0xZZ\n", 1, "bad value", 0},
      {std::string("get\n\0\n", 6), 2, "bad line", 0},
      {"get\n" + kLongLine + "\n", 2, "bad line", 0},
      {"close\nclick lock_aspect\n", 2, "no view", 1},
      {"get\ntype video_enabled 1\n", 2, "refused", 1},
      {"show video_width\napply no-such-file.xml\n", 2, "bad file", 1},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    folder.Write("script.txt", c.script);
    HostOptions options;
    options.pluginDir = FERRULE_PLUGIN_DIR;
    options.script = folder.File("script.txt");
    options.format = OutputFormat::kJson;
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCommand(options, in, out, err), kExitBadInput) << c.kind;
    const std::vector<nlohmann::json> items = JsonLines(out.str());
    // The error is the last object, after those of the lines that ran. ASSERT, because back() on
    // an empty list is undefined.
    ASSERT_EQ(items.size(), c.objectsBefore + 1) << c.kind << ": " << out.str();
    const nlohmann::json& error = items.back();
    EXPECT_EQ(error["line"], c.line) << c.kind;
    EXPECT_EQ(error["error"], c.kind);
    EXPECT_EQ(error["exit"], kExitBadInput);
    // Rebuilds the place that standard error puts before the message, so the comparison below ties
    // the two forms together.
    const std::string where = "ferrule-host: " + options.script + ":" + std::to_string(c.line);
    EXPECT_EQ(err.str(), where + ": " + error["text"].get<std::string>() + "\n") << c.kind;
  }
}

}  // namespace
}  // namespace ferrule_host
