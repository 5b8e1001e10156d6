// The exit statuses of the host programs: ferrule-host and its commands (run, serve,
// validate) and ferrule-info. Unscoped, so that a command returns them as its int status.
#pragma once

namespace ferrule_host {

enum ExitStatus : int {
  // The command ran (a session ran to its end; every check passed; the server stopped).
  kExitDone = 0,
  // The plug-in cannot be loaded or started (ferrule-info: cannot be used).
  kExitPluginFailed = 1,
  // validate: a check failed.
  kExitCheckFailed = 1,
  // serve: the port cannot be had, the server stopped accepting connections, or
  // ferrule-serve cannot be started.
  kExitCannotServe = 1,
  // A bad command line, an unreadable settings file or script, or a script error.
  kExitBadInput = 2,
  // run --strict: an action gave a non-zero status.
  kExitStrictStatus = 3,
};

// The statuses as the help of ferrule-host lists them.
constexpr const char* kExitStatusHelp =
    "Exit status:\n"
    "  0  the command ran (validate: every check passed)\n"
    "  1  the plug-in could not be loaded (validate: also a check failed;\n"
    "     serve: also the port could not be had)\n"
    "  2  a bad command line, settings file or script (the message names\n"
    "     SCRIPT:LINE)\n"
    "  3  with --strict: an action gave a non-zero status\n";

}  // namespace ferrule_host
