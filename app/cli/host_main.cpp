/*
 * Parses the command line and sends it to one of three runs: serve, validate or, when the kind is
 * neither, a script session. Help, version and refusals have been printed by the parser and end
 * here with its status.
 */
#include "cli/host_main.h"

#include "cli/engine_checks.h"
#include "cli/engine_run.h"
#include "cli/host_command_line.h"
#include "command/exit_status.h"
#include "validate/validate_command.h"
#if defined(FERRULE_WITH_SERVE)
#include "cli/serve_launcher.h"
#endif

namespace ferrule_host {

int HostMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err) {
  HostCommand command;
  if (const std::optional<int> exit = ParseHostCommandLine(args, &command, out, err)) return *exit;
  if (command.kind == HostCommand::Kind::kServe) {
#if defined(FERRULE_WITH_SERVE)
    // Comes back only when the start failed, with the status to exit with.
    return StartServe(command.serve, err);
#else
    err << "ferrule-host serve: the browser preview is not part of this build\n";
    return kExitCannotServe;
#endif
  }
  if (command.kind == HostCommand::Kind::kValidate) {
    return ValidateCommand(command.validate, SessionCheckEngine(), out, err);
  }
  return RunInEngine(command.run, in, out, err);
}

}  // namespace ferrule_host
