// The command line of ferrule-host's commands, on CLI11: the options the commands share
// (--plugin-dir, --settings, --flags, --format), the set-up every command gets (-h/--help, a
// repeated option takes its last value) and the one parse that every command line goes
// through, which prints the help, the version and what is wrong the same way for all.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command/host_options.h"
#include "command/output_format.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace ferrule_host {

// --plugin-dir DIR into `*folder`, with the help text `help`. An empty DIR is refused: it
// names no folder (and "" stands for the default one). The option, to count whether it came.
CLI::Option* AddFolderOption(CLI::App& command, std::string* folder, const std::string& help);
// --plugin NAME into `*name`: the module to load from a folder that holds several. An empty
// NAME is refused.
void AddPluginNameOption(CLI::App& command, std::string* name);
// Each adds one shared option to `command`, bound to `options` (the plug-in folder's with
// --plugin). The options keep their defaults when not given. --flags refuses a value that is
// not a uint32 (decimal or 0x hex).
void AddPluginDirOption(CLI::App& command, HostOptions& options);
void AddSettingsOption(CLI::App& command, HostOptions& options);
void AddFlagsOption(CLI::App& command, HostOptions& options);
// All three: the options of every command that opens a session.
void AddSessionOptions(CLI::App& command, HostOptions& options);

// --format text|json into `*format`; any other value is refused, here only. `json` says what
// the JSON form of the command's output is (a line of the help).
void AddFormatOption(CLI::App& command, OutputFormat* format, const std::string& json);

// Gives `command` -h/--help and the option defaults of every command. Call it before
// adding options.
void SetUpCommand(CLI::App& command);

// Parses `args` (the words after the program's name) with `command`, the root of its tree.
// nullopt: the options are set and the command is to run. Otherwise the exit status: 0 after
// the help (of the command named last) or the version is printed on `out`; 2 after what is
// wrong is printed on `err` as "PATH: MESSAGE\nTry 'PATH --help'.\n", PATH being the
// command's words ("ferrule-host validate"). An unknown option names the nearest one.
std::optional<int> ParseCommandLine(CLI::App& command, const std::vector<std::string>& args,
                                    std::ostream& out, std::ostream& err);

// The same as the refusal ParseCommandLine prints, for a check made after the parse.
int RefuseCommandLine(const std::string& path, const std::string& message, std::ostream& err);

}  // namespace ferrule_host
