#include "cli/host_command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "command/exit_status.h"
#include "script/script_action.h"
#include "serve/serve_options.h"
#include "text/nearest_name.h"

#ifndef FERRULE_VERSION
#error "FERRULE_VERSION must be defined by the build"
#endif

namespace ferrule_host {

namespace {

constexpr const char* kProgramName = "ferrule-host";
constexpr const char* kRunCommandName = "run";

std::string ActionsHelp() {
  return "Actions (# starts a comment line; the active glass is the open dialog, else\n"
         "the panel):\n" +
         ActionUsages("  ");
}

// The session run's options, for ferrule-host itself and for its command "run", whose help
// lists the exit statuses `exitStatuses`.
void DefineRunCommand(CLI::App& command, HostOptions& options, const char* exitStatuses) {
  command
      .add_option("SCRIPT", options.script,
                  "a file of actions, one a line; - reads standard input;\n"
                  "none given: the one action get")
      ->type_name("");
  AddSessionOptions(command, options);
  AddFormatOption(command, &options.format,
                  "json: JSON Lines, one object per printed\n"
                  "item, with its script line and action");
  command.add_flag("--strict", options.strict, "exit 3 when an action gives a non-zero status");
  command.footer(ActionsHelp() + '\n' + exitStatuses);
}

// The word a user gave for the option (the script's name for the positional).
std::string GivenWord(const CLI::Option& option) {
  return option.get_positional() ? '"' + option.results().front() + '"' : option.get_name();
}

// ferrule-host's own options belong to the session run: given before another command's
// name they would be lost.
std::optional<int> RefuseOptionsBefore(const CLI::App& host, const CLI::App& named,
                                       std::ostream& err) {
  for (const CLI::Option* option : host.get_options()) {
    if (option->count() == 0) continue;
    return RefuseCommandLine(kProgramName,
                             GivenWord(*option) + " comes before \"" + named.get_name() +
                                 "\": give a command's options after its name",
                             err);
  }
  return std::nullopt;
}

// A script that is not there, named like a command, is that command mistyped.
std::optional<int> RefuseMistypedCommand(const CLI::App& host, const std::string& script,
                                         std::ostream& err) {
  std::error_code ignored;
  if (script.empty() || script == "-" ||
      std::filesystem::exists(std::filesystem::u8path(script), ignored)) {
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (const CLI::App* command : host.get_subcommands({})) names.push_back(command->get_name());
  const std::string nearest = NearestName(script, names);
  if (nearest.empty()) return std::nullopt;
  return RefuseCommandLine(
      kProgramName, "no command or script \"" + script + "\"; did you mean \"" + nearest + "\"?",
      err);
}

// "help" and "help COMMAND" as the help options would ask for them; other words as they came.
std::vector<std::string> HelpWordAsOption(const std::vector<std::string>& args) {
  if (args.empty() || args[0] != "help" || args.size() > 2) return args;
  if (args.size() == 1) return {"--help"};
  return {args[1], "--help"};
}

}  // namespace

std::optional<int> ParseHostCommandLine(const std::vector<std::string>& args, HostCommand* command,
                                        std::ostream& out, std::ostream& err) {
  CLI::App host{
      "Loads the ferrule plug-in as a host application does, creates its export settings\n"
      "panel and runs a session script against it, printing what the actions ask for.",
      kProgramName};
  SetUpCommand(host);
  CLI::App* run = host.add_subcommand(
      kRunCommandName,
      "Runs a session script: the command when none is named.\n\n" + host.get_description());
  DefineRunCommand(*run, command->run, kRunExitStatusHelp);
  CLI::App* validate = host.add_subcommand(kValidateCommandName);
  DefineValidateCommand(*validate, command->validate);
  // Checked here, so that what is wrong reads the same as other commands' refusals;
  // ferrule-serve parses the words again with the same definition.
  ServeOptions serveOptions;
  CLI::App* serve = host.add_subcommand(kServeCommandName);
  DefineServeCommand(*serve, serveOptions);
  // Given after the commands are added, which would inherit the footer and the limit.
  host.set_version_flag("--version", std::string(kProgramName) + ' ' + FERRULE_VERSION,
                        "print the version and exit");
  DefineRunCommand(host, command->run, kExitStatusHelp);
  host.require_subcommand(0, 1);

  if (const std::optional<int> exit = ParseCommandLine(host, HelpWordAsOption(args), out, err)) {
    return exit;
  }
  if (host.get_subcommands().empty()) return RefuseMistypedCommand(host, command->run.script, err);
  const CLI::App& named = *host.get_subcommands().front();
  if (const std::optional<int> exit = RefuseOptionsBefore(host, named, err)) return exit;
  if (&named == validate) command->kind = HostCommand::Kind::kValidate;
  if (&named == serve) {
    command->kind = HostCommand::Kind::kServe;
    command->serve.assign(std::find(args.begin(), args.end(), kServeCommandName) + 1, args.end());
  }
  return std::nullopt;
}

}  // namespace ferrule_host
