#include "app/serve/serve_options.h"

#include <cstdint>

#include "app/session/text_number.h"

namespace ferrule_host {

namespace {

constexpr int32_t kHighestPort = 65535;

bool TakePort(const std::vector<std::string>& args, size_t* i, int* port, std::string* error) {
  int32_t value = 0;
  if (*i + 1 < args.size() && ParseInt32(args[*i + 1], &value) && value >= 0 &&
      value <= kHighestPort) {
    *port = value;
    ++*i;
    return true;
  }
  *error = "--port needs a port number from 0 (a free port) to 65535";
  return false;
}

}  // namespace

bool ParseServeOptions(const std::vector<std::string>& args, ServeOptions* options,
                       std::string* error) {
  // --port is the preview's own; the other options are the session's.
  std::vector<std::string> hostArgs;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--port") {
      hostArgs.push_back(args[i]);
    } else if (!TakePort(args, &i, &options->port, error)) {
      return false;
    }
  }
  if (!ParseHostOptions(hostArgs, &options->host, error)) return false;
  if (options->host.version) {
    *error = "serve has no --version (ferrule-host --version prints it)";
    return false;
  }
  if (!options->host.script.empty()) {
    *error = "serve takes no script (\"" + options->host.script + "\")";
    return false;
  }
  return true;
}

std::string ServeUsage() {
  return "Usage: ferrule-host serve [--port N] [--plugin-dir DIR] [--settings FILE] [--flags N]\n"
         "\n"
         "Shows the plug-in's export settings panel in a web browser: every click and\n"
         "keystroke runs as the script action it stands for, and the settings record is\n"
         "shown beside the panel. Listens on 127.0.0.1 only; Ctrl+C stops it.\n"
         "\n"
         "Options:\n"
         "  --port N          the port; default 8765; 0 picks a free one\n"
         "  --plugin-dir DIR  the plug-in folder (library and GUI descriptions);\n"
         "                    default: ../plugins/ferrule beside this program\n"
         "  --settings FILE   the settings record (text form) handed to CreateGUI;\n"
         "                    default: a \"movie\" record without tracks\n"
         "  --flags N         creation flags, decimal or 0x hex; default 0\n"
         "                    (0x4: keep the packetizer controls, 0x8: lock to 16:9)\n"
         "  --help            print this and exit\n";
}

}  // namespace ferrule_host
