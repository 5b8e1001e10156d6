/*
 * Sets up the options commands share and turns the outcome of a CLI11 parse into an exit status or
 * a go-ahead. SetUpCommand comes first, then the Add functions bind options to the caller's
 * fields, and ParseCommandLine fills them. When the parse fails, the chain of named commands is
 * rebuilt to word the refusal and to point at the right help. One form that CLI11 accepts is
 * refused after a successful parse. The bound fields must outlive the parse, as the options hold
 * references or pointers to them.
 */
#include "command/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <memory>

#include "command/exit_status.h"
#include "command/help_formatter.h"
#include "text/nearest_name.h"
#include "text/text_number.h"

namespace ferrule_host {

namespace {

// The widest option column of the help texts; longer names put their description below.
constexpr size_t kHelpColumn = 20;

// `root` and the subcommands named after it, outermost first.
std::vector<const CLI::App*> NamedCommands(const CLI::App& root) {
  // Called without arguments, get_subcommands gives the commands found in the parse, so this means
  // something only after one, even a failed one. The chain holds at least `root`.
  std::vector<const CLI::App*> chain{&root};
  while (!chain.back()->get_subcommands().empty()) {
    chain.push_back(chain.back()->get_subcommands().front());
  }
  return chain;
}

// For "run" under ferrule-host the path is "ferrule-host run", which the refusal repeats in its
// --help hint.
std::string PathOf(const std::vector<const CLI::App*>& chain) {
  std::string path;
  for (const CLI::App* command : chain) path += (path.empty() ? "" : " ") + command->get_name();
  return path;
}

// The option's name as written, without an attached "=VALUE".
std::string OptionWord(const std::string& word) {
  return word.substr(0, word.find('='));
}

// Names get their dashes back, because the mistyped word they are compared with still has its own.
std::vector<std::string> OptionNames(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    for (const std::string& name : option->get_snames()) names.push_back("-" + name);
  }
  return names;
}

std::string UnknownOption(const CLI::App& command, const std::string& word) {
  const std::string name = OptionWord(word);
  const std::string nearest = NearestName(name, OptionNames(command));
  return "unknown option \"" + name + "\"" +
         (nearest.empty() ? "" : "; did you mean \"" + nearest + "\"?");
}

// The character passes through unsigned char because tolower is undefined for negative values
// other than EOF.
std::string Lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// When a positional already has a value, the word is one too many for it: "a.txt b.txt" gives:
// more than one script given ("a.txt" and "b.txt"). A command whose positional is unfilled, or
// that has none, gets the plain message.
std::string UnexpectedArgument(const CLI::App& command, const std::string& word) {
  for (const CLI::Option* option : command.get_options()) {
    if (option->get_positional() && option->count() > 0) {
      return "more than one " + Lowercase(option->get_name()) + " given (\"" +
             option->results().front() + "\" and \"" + word + "\")";
    }
  }
  return "unexpected argument \"" + word + "\"";
}

// The first word that no option or argument of `chain` took: an unknown option, or an
// argument too many. A word after "--" is an argument whatever it looks like.
std::string LeftOverMessage(const std::vector<const CLI::App*>& chain) {
  for (const CLI::App* command : chain) {
    // Starts afresh for each command, as each has its own list of left-over words. Only the first
    // "--" is skipped; the first word after it, or any other word, decides the message.
    bool afterMark = false;
    for (const std::string& word : command->remaining()) {
      if (word == "--" && !afterMark) {
        afterMark = true;
      } else if (!afterMark && word.size() > 1 && word[0] == '-') {
        return UnknownOption(*command, word);
      } else {
        return UnexpectedArgument(*command, word);
      }
    }
  }
  return "unexpected arguments";
}

// The option of `chain` that `word` names ("--name" or "--name=VALUE"), or null.
const CLI::Option* OptionNamed(const std::vector<const CLI::App*>& chain, const std::string& word) {
  const std::string name = OptionWord(word);
  // Rules out "", a lone "-" and plain arguments before CLI11 is asked. Callers can therefore look
  // at a word's last character once an option was found.
  if (name.size() < 2 || name[0] != '-') return nullptr;
  for (const CLI::App* command : chain) {
    if (const CLI::Option* option = command->get_option_no_throw(name)) return option;
  }
  return nullptr;
}

// A value missing, or a flag given one ("--strict=yes"; CLI11 lets "=true" pass). CLI11
// reports a missing value only when the words ran out, so that option is the last word.
std::string MismatchMessage(const std::vector<const CLI::App*>& chain,
                            const std::vector<std::string>& args, const CLI::Error& error) {
  // A minimum above zero marks an option that must have a value. For "run --flags" the last word
  // is "--flags", hence "--flags needs a value".
  const CLI::Option* last = args.empty() ? nullptr : OptionNamed(chain, args.back());
  if (last != nullptr && last->get_expected_min() > 0) {
    return OptionWord(args.back()) + " needs a value";
  }
  // In "--strict=yes" the sign is at 8 and the rest is "yes", so the message is "--strict takes no
  // value". A word without "=" is passed over, and if none fits, CLI11's own text is used.
  for (const std::string& word : args) {
    const CLI::Option* option = OptionNamed(chain, word);
    const size_t equals = word.find('=');
    if (option != nullptr && option->get_expected_max() == 0 && equals != std::string::npos &&
        word.substr(equals + 1) != "true") {
      return OptionWord(word) + " takes no value";
    }
  }
  return error.what();
}

// A value option written "--name=" with nothing after it, before any "--": CLI11 would give
// it the next word as its value. "" when there is none.
std::string EmptyAttachedValue(const std::vector<const CLI::App*>& chain,
                               const std::vector<std::string>& args) {
  // "--settings= a.txt" is caught at its first word and returned as "--settings". Words after "--"
  // are arguments, so the search ends there.
  for (const std::string& word : args) {
    if (word == "--") break;
    const CLI::Option* option = OptionNamed(chain, word);
    if (option != nullptr && option->get_expected_min() > 0 && word.back() == '=') {
      return OptionWord(word);
    }
  }
  return "";
}

// Left-over words and value mismatches are worded here. Other errors keep their own text, among
// them the ValidationErrors thrown by the option callbacks below, which is why those name the
// option themselves.
std::string ErrorMessage(const std::vector<const CLI::App*>& chain,
                         const std::vector<std::string>& args, const CLI::ParseError& error) {
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) return LeftOverMessage(chain);
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    return MismatchMessage(chain, args, error);
  }
  return error.what();
}

}  // namespace

CLI::Option* AddFolderOption(CLI::App& command, std::string* folder, const std::string& help) {
  // Taken through a callback rather than bound directly, so that an explicit empty value is
  // refused. In the field, "" means that no folder was given.
  const auto take = [folder](const std::string& value) {
    if (value.empty()) throw CLI::ValidationError("--plugin-dir \"\" names no folder");
    *folder = value;
  };
  return command.add_option_function<std::string>("--plugin-dir", take, help)->type_name("DIR");
}

void AddPluginNameOption(CLI::App& command, std::string* name) {
  // As with the folder, "" in the field means no name was given, so it cannot be accepted as a
  // value.
  const auto take = [name](const std::string& value) {
    if (value.empty()) throw CLI::ValidationError("--plugin \"\" names no plug-in");
    *name = value;
  };
  command
      .add_option_function<std::string>("--plugin", take,
                                        "the folder's module to load: libNAME.so (Windows:\n"
                                        "NAME.dll); default: the one named for the folder,\n"
                                        "else its only module")
      ->type_name("NAME");
}

void AddPluginDirOption(CLI::App& command, HostOptions& options) {
  AddFolderOption(command, &options.pluginDir,
                  "the plug-in folder (library and GUI descriptions); default:\n"
                  "the first folder of FERRULE_PLUGIN_PATH (a path list) that\n"
                  "holds the plug-in, else the one installed with this program");
  AddPluginNameOption(command, &options.pluginName);
}

void AddSettingsOption(CLI::App& command, HostOptions& options) {
  command
      .add_option("--settings", options.settingsFile,
                  "the settings record (text form) handed to CreateGUI;\n"
                  "default: a \"movie\" record without tracks")
      ->type_name("FILE");
}

void AddFlagsOption(CLI::App& command, HostOptions& options) {
  // The word arrives as text and is converted here, so that hex is accepted and the refusal can
  // quote what was typed.
  const auto take = [&options](const std::string& text) {
    if (!ParseUInt32(text, &options.flags)) {
      throw CLI::ValidationError("--flags \"" + text +
                                 "\" is not a flags value (decimal or 0x hex)");
    }
  };
  command
      .add_option_function<std::string>("--flags", take,
                                        "creation flags, decimal or 0x hex; default 0\n"
                                        "(0x4: keep the packetizer controls, 0x8: lock to 16:9)")
      ->type_name("N");
}

void AddSessionOptions(CLI::App& command, HostOptions& options) {
  AddPluginDirOption(command, options);
  AddSettingsOption(command, options);
  AddFlagsOption(command, options);
}

// `json` completes the help line, since what the JSON holds differs by command. The field keeps
// its earlier value when the option is absent, so the caller sets the default.
void AddFormatOption(CLI::App& command, OutputFormat* format, const std::string& json) {
  const auto take = [format](const std::string& value) {
    if (!ParseOutputFormat(value, format)) {
      throw CLI::ValidationError("--format \"" + value + "\" is not a format (text or json)");
    }
  };
  command.add_option_function<std::string>("--format", take, "text (the default) or " + json)
      ->type_name("FORMAT");
}

// Call this before adding options or subcommands: CLI11 applies option defaults to options added
// later, and a subcommand copies its parent's settings when it is created.
void SetUpCommand(CLI::App& command) {
  // A word that starts with '/' is a path on every platform, never an option.
  command.allow_windows_style_options(false);
  command.set_help_flag("-h,--help", "print this help and exit");
  command.group("Commands");
  // Of a repeated option the last value counts: "--flags 1 --flags 2" leaves 2.
  command.option_defaults()
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
      ->disable_flag_override();
  auto formatter = std::make_shared<HelpFormatter>();
  formatter->column_width(kHelpColumn);
  command.formatter(formatter);
}

// Gives nullopt when the command should run, else the status to exit with after printing. Fields
// may already be changed when a refusal is returned.
std::optional<int> ParseCommandLine(CLI::App& command, const std::vector<std::string>& args,
                                    std::ostream& out, std::ostream& err) {
  // The help and version exceptions derive from ParseError, so their handlers must stand before
  // the general one or they would be reported as errors.
  try {
    // CLI11 takes the words last first.
    command.parse(std::vector<std::string>(args.rbegin(), args.rend()));
  } catch (const CLI::CallForHelp&) {
    out << command.help();
    return kExitDone;
  } catch (const CLI::CallForVersion& version) {
    // "--version" is accepted only as the sole word; with a second word the size is 2 and the line
    // is refused.
    if (args.size() > 1) {
      return RefuseCommandLine(command.get_name(), "--version takes no other words", err);
    }
    out << version.what() << '\n';
    return kExitDone;
  } catch (const CLI::ParseError& error) {
    const std::vector<const CLI::App*> chain = NamedCommands(command);
    return RefuseCommandLine(PathOf(chain), ErrorMessage(chain, args, error), err);
  }
  const std::vector<const CLI::App*> chain = NamedCommands(command);
  // Checked after a successful parse because CLI11 does not object: "--settings= a.txt" would
  // quietly take a.txt as the settings file.
  const std::string empty = EmptyAttachedValue(chain, args);
  if (!empty.empty()) return RefuseCommandLine(PathOf(chain), empty + " needs a value", err);
  return std::nullopt;
}

// Every refusal in this file goes through here, which gives them one layout and the bad-input
// status. `path` must be a command that can be typed, as the hint adds --help to it.
int RefuseCommandLine(const std::string& path, const std::string& message, std::ostream& err) {
  err << path << ": " << message << "\nTry '" << path << " --help'.\n";
  return kExitBadInput;
}

}  // namespace ferrule_host
