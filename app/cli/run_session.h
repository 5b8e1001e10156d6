// A ferrule-host session run: load the plug-in, create the panel, run the script.
#pragma once

#include <istream>
#include <memory>
#include <ostream>

#include "app/cli/host_options.h"
#include "app/session/session.h"
#include "sill/zrecord.h"

namespace ferrule_host {

constexpr int kExitPluginFailed = 1;
constexpr int kExitBadInput = 2;

// The host's settings record of `options` into `settings`: the file's, or a "movie" record
// without tracks. False and a message on `err` when the file cannot be read.
bool ReadHostSettings(const HostOptions& options, zRecord* settings, std::ostream& err);
// The plug-in of `options` loaded and started, and the string table loaded; no panel yet.
// Null and a message on `err` when the plug-in cannot be loaded.
std::unique_ptr<Session> OpenHostSession(const HostOptions& options, std::ostream& err);

// Exit status: 0 done; 1 the plug-in cannot be loaded; 2 an unreadable settings file or
// script, or a script error (the message "ferrule-host: SCRIPT:LINE: ..." on `err`).
// `in` is the script for "-".
int RunSession(const HostOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace ferrule_host
