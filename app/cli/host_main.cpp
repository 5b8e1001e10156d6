#include "app/cli/host_main.h"

#include "app/session/run_command.h"
#include "app/validate/validate_command.h"
#include "app/validate/validate_options.h"
#if defined(FERRULE_WITH_SERVE)
#include "app/cli/serve_launcher.h"
#include "app/serve/serve_options.h"
#endif

namespace ferrule_host {

int HostMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err) {
  // Commands ("ferrule-host NAME ...", e.g. serve, validate) are told apart here by their
  // first word; any other command line runs a session.
  const std::vector<std::string> rest(args.empty() ? args.end() : args.begin() + 1, args.end());
#if defined(FERRULE_WITH_SERVE)
  if (!args.empty() && args[0] == kServeCommandName) return StartServe(rest, err);
#endif
  if (!args.empty() && args[0] == kValidateCommandName) return ValidateCommand(rest, out, err);
  return RunCommand(args, in, out, err);
}

}  // namespace ferrule_host
