/*
 * Builds the --help text as CLI11 asks for it, through overrides of its stock formatter. make_help
 * joins the sections in order into one string and prints nothing itself; the usage comes from the
 * override here, while the inherited make_subcommands reaches make_subcommand for each command it
 * lists, unless the mode is All.
 */
#include "command/help_formatter.h"

#include <sstream>

namespace ferrule_host {

namespace {

// CLI11 keeps option groups among the subcommands, with an empty name, so only named ones count:
// option groups alone bring no COMMAND line into the usage.
bool HasCommands(const CLI::App& command) {
  return !command.get_subcommands([](const CLI::App* sub) { return !sub->get_name().empty(); })
              .empty();
}

}  // namespace

HelpFormatter::HelpFormatter() {
  label("Positionals", "Arguments");
}

std::string HelpFormatter::make_help(const CLI::App* command, std::string name,
                                     CLI::AppFormatMode mode) const {
  std::ostringstream out;
  out << make_usage(command, name);
  if (!command->get_description().empty()) out << '\n' << command->get_description() << '\n';
  out << make_positionals(command) << make_groups(command, mode) << make_subcommands(command, mode);
  if (!command->get_footer().empty()) out << '\n' << make_footer(command);
  return out.str();
}

std::string HelpFormatter::make_usage(const CLI::App* command, std::string name) const {
  std::ostringstream out;
  out << "Usage: " << name;
  if (!command->get_options([](const CLI::Option* option) { return option->nonpositional(); })
           .empty()) {
    out << " [OPTIONS]";
  }
  for (const CLI::Option* option :
       command->get_options([](const CLI::Option* option) { return option->get_positional(); })) {
    out << ' ' << make_option_usage(option);
  }
  out << '\n';
  if (HasCommands(*command)) out << "       " << name << " COMMAND [OPTIONS] ...\n";
  return out.str();
}

std::string HelpFormatter::make_subcommand(const CLI::App* command) const {
  const std::string& description = command->get_description();
  std::ostringstream out;
  // With no newline, find gives npos and substr keeps the whole text; "Runs it\nnow" is listed as
  // "Runs it".
  CLI::detail::format_help(out, command->get_name(), description.substr(0, description.find('\n')),
                           get_column_width());
  return out.str();
}

}  // namespace ferrule_host
