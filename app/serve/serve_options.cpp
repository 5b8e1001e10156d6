#include "app/serve/serve_options.h"

#include <cstdint>

#include "app/session/text_number.h"

namespace ferrule_host {

namespace {

constexpr int32_t kHighestPort = 65535;

bool TakePort(const std::string* value, int* port, std::string* error) {
  int32_t number = 0;
  if (value != nullptr && ParseInt32(*value, &number) && number >= 0 && number <= kHighestPort) {
    *port = number;
    return true;
  }
  *error = "--port needs a port number from 0 (a free port) to 65535";
  return false;
}

}  // namespace

bool ParseServeOptions(const std::vector<std::string>& args, ServeOptions* options,
                       std::string* error) {
  const std::vector<CommandOption> own = {
      {"--port",
       [options](const std::string* value, std::string* refusal) {
         return TakePort(value, &options->port, refusal);
       }},
      {"--record", [options](const std::string* value, std::string* refusal) {
         if (value != nullptr && !value->empty()) options->recordPath = *value;
         if (options->recordPath.empty()) *refusal = "--record needs a file name";
         return !options->recordPath.empty();
       }}};
  if (!ParseCommandLine(args, own, &options->host, error)) return false;
  if (options->host.version) {
    *error = NoVersionError(kServeCommandName);
    return false;
  }
  if (!options->host.script.empty()) {
    *error = NoScriptError(kServeCommandName, options->host.script);
    return false;
  }
  return true;
}

std::string ServeUsage() {
  return "Usage: ferrule-host serve [--port N] [--record FILE] [--plugin-dir DIR]\n"
         "                          [--settings FILE] [--flags N]\n"
         "\n"
         "Shows the plug-in's export settings panel in a web browser: every click and\n"
         "keystroke runs as the script action it stands for, and the settings record is\n"
         "shown beside the panel. Listens on 127.0.0.1 only; Ctrl+C stops it.\n"
         "\n"
         "Options:\n"
         "  --port N          the port; default 8765; 0 picks a free one\n"
         "  --record FILE     append the script line of every action to FILE as it happens\n" +
         PluginDirHelp() + SettingsHelp() + FlagsHelp() + HelpOptionHelp();
}

}  // namespace ferrule_host
