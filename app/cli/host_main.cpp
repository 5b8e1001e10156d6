#include "app/cli/host_main.h"

#include "app/cli/host_options.h"
#include "app/cli/run_session.h"
#if defined(FERRULE_WITH_SERVE)
#include "app/serve/serve_command.h"
#endif
#if defined(FERRULE_WITH_VALIDATE)
#include "app/validate/validate_command.h"
#endif

#ifndef FERRULE_VERSION
#error "FERRULE_VERSION must be defined by the build"
#endif

namespace ferrule_host {

namespace {

constexpr int kExitUsage = 2;

int RunSessionCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                      std::ostream& err) {
  HostOptions options;
  std::string error;
  if (!ParseHostOptions(args, &options, &error)) {
    err << "ferrule-host: " << error << "\nTry 'ferrule-host --help'.\n";
    return kExitUsage;
  }
  if (options.help) {
    out << HostUsage();
    return 0;
  }
  if (options.version) {
    out << "ferrule-host " << FERRULE_VERSION << '\n';
    return 0;
  }
  return RunSession(options, in, out, err);
}

}  // namespace

int HostMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err) {
  // Subcommands ("ferrule-host NAME ...", e.g. serve, validate) are told apart here by
  // their first word; any other command line runs a session.
#if defined(FERRULE_WITH_SERVE)
  if (!args.empty() && args[0] == kServeCommandName) {
    return ServeCommand({args.begin() + 1, args.end()}, out, err);
  }
#endif
#if defined(FERRULE_WITH_VALIDATE)
  if (!args.empty() && args[0] == kValidateCommandName) {
    return ValidateCommand({args.begin() + 1, args.end()}, out, err);
  }
#endif
  return RunSessionCommand(args, in, out, err);
}

}  // namespace ferrule_host
