// ferrule-host's command line, parsed in-process: what each command line gives (the command
// and its options), and what is printed, with the exit status, when it is help, the version
// or a refusal.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/host_command_line.h"
#include "command/exit_status.h"
#include "script/script_action.h"

namespace {

using ferrule_host::HostCommand;

// What one parse leaves behind, held as plain values so that a test can compare the status, the
// options and the two printed texts separately.
struct Parsed {
  // Empty means that the command line was accepted and the command is to be carried out. A value
  // is the status to end with after help, the version or a refusal.
  std::optional<int> exit;
  // Compared just for accepted command lines; after help, the version or a refusal the tests make
  // no claim about what it holds.
  HostCommand command;
  std::string out;
  std::string err;
};

// The words in args start after the program's name, so an empty list stands for a bare call. Every
// call makes its own HostCommand and streams, so a table case cannot pass or fail on options or
// text left by the case before it.
Parsed Parse(const std::vector<std::string>& args) {
  Parsed parsed;
  std::ostringstream out;
  std::ostringstream err;
  // The parser fills the command in place through the pointer. The two texts must be copied after
  // this call, since str() gives what a stream holds at that moment.
  parsed.exit = ferrule_host::ParseHostCommandLine(args, &parsed.command, out, err);
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

// Joins with '|' and not with a comma, so the expected text tells a split list from an unsplit
// one: "exports,no panel" split in two reads "exports|no panel". No words give "". The bar is left
// out while the text is still empty, so an empty first word leaves no trace.
std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : "|") + word;
  return text;
}

// Every value but kJson reads as "text", so a new format needs its own branch here or the tests
// could not tell it from text.
const char* FormatName(ferrule_host::OutputFormat format) {
  return format == ferrule_host::OutputFormat::kJson ? "json" : "text";
}

// The command and every option it carries, in one line.
std::string Describe(const HostCommand& command) {
  // Relies on the stream's default formatting, which the expected lines spell out: bools print as
  // 0 or 1, numbers in decimal ("0x8" shows as flags=8), and a timeout of 2.5 as "2.5".
  std::ostringstream text;
  // The kind decides which member is read, and the other commands' options are left out of the
  // line. Any kind besides serve and validate is described as run, so a new command needs a branch
  // of its own.
  if (command.kind == HostCommand::Kind::kServe) {
    // serve carries its words as given, not as parsed options, so "--record=session.txt" stays one
    // word. Without words the line is "serve " with its trailing space, which the expected text
    // must keep.
    text << "serve " << Joined(command.serve);
  } else if (command.kind == HostCommand::Kind::kValidate) {
    const ferrule_host::ValidateOptions& options = command.validate;
    // The --plugin-dir value and the positional folder are kept apart: "validate build/plugin"
    // leaves plugin-dir empty and gives folder=build/plugin. The labels and their order must match
    // kValidateDefaults and the lines written out in the table.
    text << "validate plugin-dir=" << options.host.pluginDir << " iterations=" << options.iterations
         << " seed=" << options.seed << " format=" << FormatName(options.format)
         << " junit=" << options.junitPath << " list=" << options.list
         << " only=" << Joined(options.only) << " timeout=" << options.timeoutSeconds
         << " skip=" << Joined(options.skip) << " folder=" << options.folderArgument
         << " in-process=" << options.inProcess;
  } else {
    const ferrule_host::HostOptions& options = command.run;
    // Everything after the script must keep the order and spacing of kRunDefaults, because the
    // cases append that text to "run script=...".
    text << "run script=" << options.script << " plugin-dir=" << options.pluginDir
         << " settings=" << options.settingsFile << " flags=" << options.flags
         << " format=" << FormatName(options.format) << " strict=" << options.strict;
  }
  return text.str();
}

// Leaves the script out, so a case can put its own in front: "run script=- " and this text
// describe the command line "-". A case that changes any option writes out the whole line instead.
const std::string kRunDefaults = "plugin-dir= settings= flags=0 format=text strict=0";
const std::string kValidateDefaults =
    "validate plugin-dir= iterations=20 seed=1 format=text junit= list=0 only= timeout=30 skip= "
    "folder= in-process=0";

// Compares the whole described line, so an option that changes when it should not fails a case as
// surely as one that is lost. The table also pins the edges: 0xffffffff is the largest seed and
// reads back as 4294967295, 0 iterations are allowed, and after "--" even "--settings=" is a
// script's name.
TEST(HostCommandLine, AcceptedCommandLinesGiveTheirOptions) {
  const struct {
    std::vector<std::string> args;
    std::string command;
  } cases[] = {
      {{}, "run script= " + kRunDefaults},
      {{"session.txt"}, "run script=session.txt " + kRunDefaults},
      {{"-"}, "run script=- " + kRunDefaults},
      {{"run", "session.txt"}, "run script=session.txt " + kRunDefaults},
      {{"run"}, "run script= " + kRunDefaults},
      // A command's name after "run" is its script.
      {{"run", "validate"}, "run script=validate " + kRunDefaults},
      {{"--", "--odd name.txt"}, "run script=--odd name.txt " + kRunDefaults},
      {{"--", "--settings="}, "run script=--settings= " + kRunDefaults},
      {{"run", "--", "-"}, "run script=- " + kRunDefaults},
      {{"--settings=movie.xml", "s.txt"},
       "run script=s.txt plugin-dir= settings=movie.xml flags=0 format=text strict=0"},
      {{"s.txt", "--settings", "movie.xml"},
       "run script=s.txt plugin-dir= settings=movie.xml flags=0 format=text strict=0"},
      // A repeated option takes its last value.
      {{"--settings", "a.xml", "--settings", "b.xml"},
       "run script= plugin-dir= settings=b.xml flags=0 format=text strict=0"},
      {{"--plugin-dir", "plugins", "--flags", "0x8"},
       "run script= plugin-dir=plugins settings= flags=8 format=text strict=0"},
      {{"--flags=12"}, "run script= plugin-dir= settings= flags=12 format=text strict=0"},
      {{"--format", "json", "--strict"},
       "run script= plugin-dir= settings= flags=0 format=json strict=1"},
      {{"run", "--format=text", "--strict", "s.txt"},
       "run script=s.txt plugin-dir= settings= flags=0 format=text strict=1"},
      {{"validate"}, kValidateDefaults},
      {{"validate", "--plugin-dir", "p", "--iterations", "3", "--seed=9", "--format", "json",
        "--junit", "report.xml", "--list", "--only", "exports,no panel", "--only", "round trips",
        "--timeout", "2.5"},
       "validate plugin-dir=p iterations=3 seed=9 format=json junit=report.xml list=1 "
       "only=exports|no panel|round trips timeout=2.5 skip= folder= in-process=0"},
      {{"validate", "--iterations", "0", "--seed", "0xffffffff"},
       "validate plugin-dir= iterations=0 seed=4294967295 format=text junit= list=0 only= "
       "timeout=30 skip= folder= in-process=0"},
      {{"validate", "build/plugin", "--skip", "panel.*,object.counts", "--skip", "x",
        "--in-process"},
       "validate plugin-dir= iterations=20 seed=1 format=text junit= list=0 only= timeout=30 "
       "skip=panel.*|object.counts|x folder=build/plugin in-process=1"},
      // A word that starts with '/' is a path, on Windows too.
      {{"/home/me/s.txt"}, "run script=/home/me/s.txt " + kRunDefaults},
      {{"--settings", "/home/me/m.xml", "/s"},
       "run script=/s plugin-dir= settings=/home/me/m.xml flags=0 format=text strict=0"},
      {{"validate", "/plugins"},
       "validate plugin-dir= iterations=20 seed=1 format=text junit= list=0 only= timeout=30 "
       "skip= folder=/plugins in-process=0"},
      {{"serve"}, "serve "},
      {{"serve", "--port", "0", "--record=session.txt", "--settings", "movie.xml"},
       "serve --port|0|--record=session.txt|--settings|movie.xml"},
  };
  for (const auto& entry : cases) {
    // All cases share the expectations below, so a failure would not say which command line it
    // belongs to without this trace.
    SCOPED_TRACE(Joined(entry.args));
    const Parsed parsed = Parse(entry.args);
    // On failure the refusal text is printed, which says why the parser turned the words down.
    EXPECT_EQ(parsed.exit, std::nullopt) << parsed.err;
    EXPECT_EQ(Describe(parsed.command), entry.command);
    // An accepted command line must print nothing on either stream.
    EXPECT_EQ(parsed.out, "");
    EXPECT_EQ(parsed.err, "");
  }
}

// Pairs with the accepted cases at the limits: 0x100000000 is one more than 32 bits hold and is
// refused as flags. In "--strict=true --version=1" the refusal names --version, while
// "--strict=maybe" is itself refused.
TEST(HostCommandLine, RefusalsSayWhatIsWrongAndExit2) {
  const struct {
    std::vector<std::string> args;
    std::string command;  // the words of the refusal's path after "ferrule-host"
    // Just the part between the path and the hint; the loop adds the rest, so a change to the
    // common frame is made in one place.
    std::string message;
  } cases[] = {
      {{"--frobnicate"}, "", "unknown option \"--frobnicate\""},
      {{"-x"}, "", "unknown option \"-x\""},
      {{"--plugn-dir", "p"}, "", "unknown option \"--plugn-dir\"; did you mean \"--plugin-dir\"?"},
      {{"--setings=a.xml"}, "", "unknown option \"--setings\"; did you mean \"--settings\"?"},
      {{"--strickt"}, "", "unknown option \"--strickt\"; did you mean \"--strict\"?"},
      {{"run", "--bogus"}, " run", "unknown option \"--bogus\""},
      {{"validate", "--iteratons", "3"},
       " validate",
       "unknown option \"--iteratons\"; did you mean \"--iterations\"?"},
      // Options of one command are unknown to another.
      {{"validate", "--settings", "movie.xml"}, " validate", "unknown option \"--settings\""},
      {{"validate", "--version"}, " validate", "unknown option \"--version\""},
      {{"run", "--version"}, " run", "unknown option \"--version\""},
      {{"valdate"}, "", "no command or script \"valdate\"; did you mean \"validate\"?"},
      {{"rnu"}, "", "no command or script \"rnu\"; did you mean \"run\"?"},
      {{"--flags"}, "", "--flags needs a value"},
      {{"--settings="}, "", "--settings needs a value"},
      {{"--settings=", "s.txt"}, "", "--settings needs a value"},
      {{"validate", "--junit=", "--list"}, " validate", "--junit needs a value"},
      {{"validate", "--seed"}, " validate", "--seed needs a value"},
      {{"validate", "--junit"}, " validate", "--junit needs a value"},
      {{"--strict=maybe"}, "", "--strict takes no value"},
      {{"--strict=true", "--version=1"}, "", "--version takes no value"},
      {{"validate", "--list=2"}, " validate", "--list takes no value"},
      {{"--flags", "twelve"}, "", "--flags \"twelve\" is not a flags value (decimal or 0x hex)"},
      {{"--flags", "0x100000000"},
       "",
       "--flags \"0x100000000\" is not a flags value (decimal or 0x hex)"},
      {{"--format", "xml"}, "", "--format \"xml\" is not a format (text or json)"},
      {{"--format=JSON"}, "", "--format \"JSON\" is not a format (text or json)"},
      {{"validate", "--format", ""}, " validate", "--format \"\" is not a format (text or json)"},
      {{"a.txt", "b.txt"}, "", "more than one script given (\"a.txt\" and \"b.txt\")"},
      {{"--", "a.txt", "--b.txt"}, "", "more than one script given (\"a.txt\" and \"--b.txt\")"},
      {{"validate", "x", "y"}, " validate", "more than one dir given (\"x\" and \"y\")"},
      {{"validate", "--skip"}, " validate", "--skip needs a value"},
      {{"validate", "--skip", "a,,b"}, " validate", "--skip \"a,,b\" names no check"},
      {{"--version", "extra"}, "", "--version takes no other words"},
      {{"extra", "--version"}, "", "--version takes no other words"},
      {{"--flags", "4", "validate"},
       "",
       "--flags comes before \"validate\": give a command's options after its name"},
      {{"x.txt", "run"},
       "",
       "\"x.txt\" comes before \"run\": give a command's options after its name"},
      {{"validate", "--iterations", "-1"},
       " validate",
       "--iterations needs a number from 0 to 4294967295"},
      {{"validate", "--timeout", "0"},
       " validate",
       "--timeout \"0\" is not a number of seconds above 0"},
      {{"validate", "--timeout", "-2"},
       " validate",
       "--timeout \"-2\" is not a number of seconds above 0"},
      {{"validate", "--timeout", "inf"},
       " validate",
       "--timeout \"inf\" is not a number of seconds above 0"},
      {{"validate", "--timeout", "5s"},
       " validate",
       "--timeout \"5s\" is not a number of seconds above 0"},
      {{"validate", "--only", "exports,"}, " validate", "--only \"exports,\" names no check"},
      {{"validate", "--only", ",exports"}, " validate", "--only \",exports\" names no check"},
      {{"validate", "--only", "exports,,no panel"},
       " validate",
       "--only \"exports,,no panel\" names no check"},
      {{"validate", "--only", ""}, " validate", "--only \"\" names no check"},
      {{"--plugin-dir", ""}, "", "--plugin-dir \"\" names no folder"},
      {{"validate", "--plugin-dir", ""}, " validate", "--plugin-dir \"\" names no folder"},
      {{"serve", "--port", "70000"},
       " serve",
       "--port needs a port number from 0 (a free port) to 65535"},
      {{"serve", "--prot", "1"}, " serve", "unknown option \"--prot\"; did you mean \"--port\"?"},
      {{"serve", "--record"}, " serve", "--record needs a value"},
      {{"serve", "page.html"}, " serve", "unexpected argument \"page.html\""},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(Joined(entry.args));
    const Parsed parsed = Parse(entry.args);
    // The command's words bring their own leading space: " run" gives "ferrule-host run", and ""
    // leaves the bare program name. A misspelt command such as "valdate" is refused under the bare
    // name, since no command was recognised.
    const std::string path = "ferrule-host" + entry.command;
    EXPECT_EQ(parsed.exit, ferrule_host::kExitBadInput);
    // Equality over the whole text, so a second message or a missing hint fails too. For "run
    // --bogus" it is the line "ferrule-host run: unknown option "--bogus"" followed by "Try
    // 'ferrule-host run --help'.".
    EXPECT_EQ(parsed.err, path + ": " + entry.message + "\nTry '" + path + " --help'.\n");
    // A refusal belongs on the error stream alone; whoever reads the program's output must not
    // find it there.
    EXPECT_EQ(parsed.out, "");
  }
}

// The ways of asking must agree: "help run" and "run -h" expect the same usage line. The request
// also holds after other words, as in "s.txt --flags 4 -h", where the script and its flags do not
// stop the help.
TEST(HostCommandLine, EveryCommandHasItsHelp) {
  const struct {
    std::vector<std::string> args;
    const char* usage;  // the help's first line
  } cases[] = {
      {{"--help"}, "Usage: ferrule-host [OPTIONS] [SCRIPT]"},
      {{"-h"}, "Usage: ferrule-host [OPTIONS] [SCRIPT]"},
      {{"s.txt", "--flags", "4", "-h"}, "Usage: ferrule-host [OPTIONS] [SCRIPT]"},
      {{"run", "-h"}, "Usage: ferrule-host run [OPTIONS] [SCRIPT]"},
      {{"help"}, "Usage: ferrule-host [OPTIONS] [SCRIPT]"},
      {{"help", "run"}, "Usage: ferrule-host run [OPTIONS] [SCRIPT]"},
      {{"help", "validate"}, "Usage: ferrule-host validate [OPTIONS] [DIR]"},
      {{"help", "serve"}, "Usage: ferrule-host serve [OPTIONS]"},
      {{"validate", "--help"}, "Usage: ferrule-host validate [OPTIONS] [DIR]"},
      {{"validate", "--iterations", "3", "-h"}, "Usage: ferrule-host validate [OPTIONS] [DIR]"},
      {{"serve", "-h"}, "Usage: ferrule-host serve [OPTIONS]"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(Joined(entry.args));
    const Parsed parsed = Parse(entry.args);
    EXPECT_EQ(parsed.exit, ferrule_host::kExitDone);
    // Cuts the text before its first newline. Without a newline find gives npos and the whole text
    // is compared, so empty output fails here and does not throw.
    EXPECT_EQ(parsed.out.substr(0, parsed.out.find('\n')), entry.usage);
    EXPECT_NE(parsed.out.find("  -h,--help"), std::string::npos);
    EXPECT_EQ(parsed.err, "");
  }
}

// The top-level help names every command, every script action (from the action table) and
// every exit status.
TEST(HostCommandLine, TheHelpListsCommandsActionsAndExitStatuses) {
  const std::string help = Parse({"--help"}).out;
  // The heading and the first entry are matched in one piece, so run has to be the first command
  // listed.
  EXPECT_NE(help.find("\nCommands:\n  run "), std::string::npos) << help;
  // The newline and two spaces tie the match to the start of an entry; the word "validate" inside
  // a sentence of the help does not satisfy it.
  EXPECT_NE(help.find("\n  validate "), std::string::npos) << help;
  EXPECT_NE(help.find("\n  serve "), std::string::npos) << help;
  // The usages must appear as one unbroken block. Since the text is asked for at run time, the
  // expectation follows the table when an action is added or reworded.
  EXPECT_NE(help.find(ferrule_host::ActionUsages("  ")), std::string::npos) << help;
  EXPECT_NE(help.find(ferrule_host::kExitStatusHelp), std::string::npos) << help;
  // The value's name is part of what is matched, so renaming DIR or FILE in the help means
  // changing this list as well.
  for (const char* option : {"--plugin-dir DIR", "--settings FILE", "--flags N", "--format FORMAT",
                             "--strict", "--version"}) {
    // The closing space demands that something follows on the same line, and keeps a longer option
    // that merely begins with the same letters from matching.
    EXPECT_NE(help.find("\n  " + std::string(option) + " "), std::string::npos) << option;
  }
}

// Lets two texts that differ just in how many newlines end them compare equal. It works on its own
// copy, and tests for empty first because back() on an empty string is undefined; a text of
// newlines alone becomes "".
std::string WithoutFinalNewlines(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Each command's help lists its own exit statuses and no other command's.
TEST(HostCommandLine, EachCommandsHelpListsItsOwnExitStatuses) {
  const struct {
    std::vector<std::string> args;
    const char* statuses;
    std::vector<std::string> others;  // what no status line of this help may name
  } cases[] = {
      {{"run", "-h"}, ferrule_host::kRunExitStatusHelp, {"validate", "serve", "check"}},
      {{"validate", "-h"}, ferrule_host::kValidateExitStatusHelp, {"serve", "script", "the port"}},
      {{"serve", "-h"}, ferrule_host::kServeExitStatusHelp, {"validate", "check", "script"}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(Joined(entry.args));
    const std::string help = Parse(entry.args).out;
    const size_t at = help.find("Exit status");
    // Has to stop the test here: substr with npos would throw in the next step.
    ASSERT_NE(at, std::string::npos) << help;
    // Compares from the heading to the end of the help, so the statuses must be its last section
    // and nothing but newlines may follow them.
    EXPECT_EQ(WithoutFinalNewlines(help.substr(at)), WithoutFinalNewlines(entry.statuses));
    for (const std::string& other : entry.others) {
      // The equality above would still hold if the shared status text itself named another
      // command; this search catches that. It starts at the heading, so the usage and option lines
      // before it may use these words.
      EXPECT_EQ(help.find(other, at), std::string::npos) << other << " in " << help.substr(at);
    }
  }
}

TEST(HostCommandLine, VersionPrintsTheProgramAndItsVersion) {
  const Parsed parsed = Parse({"--version"});
  EXPECT_EQ(parsed.exit, ferrule_host::kExitDone);
  // regex_match must cover the whole output, so the text is one line with its newline and nothing
  // more. Checking the form and not the number keeps the test valid when the version changes:
  // "ferrule-host 1.2.3" passes, "ferrule-host 1.2" does not.
  EXPECT_TRUE(std::regex_match(parsed.out, std::regex("ferrule-host [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << parsed.out;
  EXPECT_EQ(parsed.err, "");
}

}  // namespace
