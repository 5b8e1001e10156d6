// What every ferrule-host command does before its own work: read the host's settings record
// and open a session on the plug-in folder, each with the shared options (command_line.h).
// Messages go to `err`, one line each, prefixed with the program's name.
#pragma once

#include <memory>
#include <string>

#include "command/host_options.h"
#include "session/session.h"
#include "sill/zrecord.h"
#include "text/byte_sink.h"
#if !defined(FERRULE_NO_STREAMS)
#include "text/stream_adapters.h"
#endif

namespace ferrule_host {

// The host's settings record of `options` into `settings`: the --settings file's, or a
// "movie" record without tracks. False and "ferrule-host: --settings ..." on `err` when the
// file cannot be read.
bool ReadHostSettings(const HostOptions& options, zRecord* settings, ByteSink& err);

// The plug-in of the folder that plugin_search.h finds for `options` loaded and started, and
// the string table loaded; no panel yet. Null and a message on `err` when no folder is found
// (every path tried, with why) or its plug-in cannot be loaded (why, and the folders passed
// over before it).
std::unique_ptr<Session> OpenHostSession(const HostOptions& options, ByteSink& err);

// Loads loom's string table beside the program; when it cannot, a warning on `err`
// that starts with `program` ("ferrule-host validate") and the run goes on.
void LoadStringTable(const std::string& program, ByteSink& err);

#if !defined(FERRULE_NO_STREAMS)
// The same, with the messages on a stream.
inline bool ReadHostSettings(const HostOptions& options, zRecord* settings, std::ostream& err) {
  StreamSink sink(err);
  return ReadHostSettings(options, settings, sink);
}
inline std::unique_ptr<Session> OpenHostSession(const HostOptions& options, std::ostream& err) {
  StreamSink sink(err);
  return OpenHostSession(options, sink);
}
inline void LoadStringTable(const std::string& program, std::ostream& err) {
  StreamSink sink(err);
  LoadStringTable(program, sink);
}
#endif

}  // namespace ferrule_host
