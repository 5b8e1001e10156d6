/*
 * Binds serve's options to a ServeOptions, so that parsing fills it directly. DefineServeCommand
 * works on whichever CLI::App it is given; ParseServeCommandLine makes one, sets it up and parses
 * the words with it.
 */
#include "serve/serve_options.h"

#include <CLI/CLI.hpp>
#include <cstdint>

#include "command/exit_status.h"
#include "text/text_number.h"

namespace ferrule_host {

namespace {

constexpr int32_t kHighestPort = 65535;

}  // namespace

void DefineServeCommand(CLI::App& command, ServeOptions& options) {
  command.description(
      "Shows the plug-in's export settings panel in a web browser.\n"
      "\n"
      "Every click and keystroke runs as the script action it stands for, and the\n"
      "settings record is shown beside the panel. Listens on 127.0.0.1 only; Ctrl+C\n"
      "stops it.");
  // The lambda outlives this call inside `command` and refers to `options`, which must therefore
  // still exist when the command line is parsed. The port arrives as text, so 70000 parses as a
  // number and is then refused by the range check, leaving options.port as it was.
  const auto takePort = [&options](const std::string& text) {
    int32_t number = 0;
    if (!ParseInt32(text, &number) || number < 0 || number > kHighestPort) {
      throw CLI::ValidationError("--port needs a port number from 0 (a free port) to 65535");
    }
    options.port = number;
  };
  command
      .add_option_function<std::string>("--port", takePort,
                                        "the port; default 8765; 0 picks a free one")
      ->type_name("N");
  command
      .add_option("--record", options.recordPath,
                  "append the script line of every action taken in the page\n"
                  "to FILE as it happens")
      ->type_name("FILE");
  AddSessionOptions(command, options.host);
  command.footer(kServeExitStatusHelp);
}

std::optional<int> ParseServeCommandLine(const std::vector<std::string>& args,
                                         ServeOptions* options, std::ostream& out,
                                         std::ostream& err) {
  // The description is empty here because DefineServeCommand sets it.
  CLI::App command{"", std::string("ferrule-host ") + kServeCommandName};
  SetUpCommand(command);
  DefineServeCommand(command, *options);
  return ParseCommandLine(command, args, out, err);
}

}  // namespace ferrule_host
