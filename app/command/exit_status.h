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
  // validate stopped by a signal: this plus the signal, as a shell reports a process that the
  // signal ended (130 for SIGINT, 143 for SIGTERM), though the reports were written.
  kExitStoppedBySignal = 128,
};

// The statuses as each program's help lists them (its footer), beside the statuses above so
// that a change of one shows in the other. ferrule-host and its run command:
constexpr const char* kExitStatusHelp =
    "Exit status:\n"
    "  0  the command ran (validate: every check passed)\n"
    "  1  the plug-in could not be loaded (validate: also a check failed;\n"
    "     serve: also the port could not be had)\n"
    "  2  a bad command line, settings file or script (the message names\n"
    "     SCRIPT:LINE)\n"
    "  3  with --strict: an action gave a non-zero status\n";
// ferrule-host run:
constexpr const char* kRunExitStatusHelp =
    "Exit status:\n"
    "  0  the script ran to its end\n"
    "  1  the plug-in could not be loaded\n"
    "  2  a bad command line, settings file or script (the message names\n"
    "     SCRIPT:LINE)\n"
    "  3  with --strict: an action gave a non-zero status\n";
// ferrule-host validate:
constexpr const char* kValidateExitStatusHelp =
    "Exit status: 0 every check passed, 1 a check failed, 2 a bad command line,\n"
    "128 + N stopped by signal N (130 Ctrl+C, 143 SIGTERM), the reports written.";
// ferrule-host serve and ferrule-serve:
constexpr const char* kServeExitStatusHelp =
    "Exit status: 0 stopped by a signal, 1 the plug-in could not be loaded or the\n"
    "port could not be had, 2 a bad command line or settings file.";
// ferrule-info:
constexpr const char* kInfoExitStatusHelp =
    "Exit status: 0 the information was printed, 1 the plug-in cannot be used, 2 a bad\n"
    "command line.";

}  // namespace ferrule_host
