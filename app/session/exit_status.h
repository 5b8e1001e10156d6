// The exit statuses of the host programs: ferrule-host and its commands (run, serve,
// validate) and ferrule-info, each defined here once.
#pragma once

namespace ferrule_host {

constexpr int kExitDone = 0;
// The plug-in cannot be loaded or started (ferrule-info: cannot be used).
constexpr int kExitPluginFailed = 1;
// serve: the port cannot be had, or the server stopped accepting connections.
constexpr int kExitCannotServe = 1;
// validate: a check failed.
constexpr int kExitCheckFailed = 1;
// A bad command line, an unreadable settings file or script, or a script error.
constexpr int kExitBadInput = 2;
// run --strict: the session ran, but an action or CreateGUI gave a non-zero status.
constexpr int kExitStrictStatus = 3;

}  // namespace ferrule_host
