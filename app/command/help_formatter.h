// The layout of every command's --help: the usage first (a second line for the commands
// when there are any), then the description, the arguments, the options, the commands (each
// with the first line of its description) and the footer.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace ferrule_host {

class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter();
  std::string make_help(const CLI::App* command, std::string name,
                        CLI::AppFormatMode mode) const override;
  std::string make_usage(const CLI::App* command, std::string name) const override;
  std::string make_subcommand(const CLI::App* command) const override;
};

}  // namespace ferrule_host
