// The session run of ferrule-host: load the plug-in, create the panel, run the script.
//   ferrule-host [run] [--plugin-dir DIR] [--settings FILE] [--flags N] [--format text|json]
//                [--strict] [SCRIPT | -]
// What the script prints goes to `out` in the format asked for (session_output.h); a
// non-zero status of CreateGUI or an action also gets one line on `err` saying what it
// means (status_meaning.h). With JSON output a script file is parsed whole before the
// plug-in loads, and a script error, or a failure before the script starts (the settings
// file, the script file, the plug-in: line 0), is also an object on `out`; standard input
// runs line by line in either format.
#pragma once

#include "command/host_options.h"
#include "text/byte_sink.h"
#include "text/byte_source.h"
#if !defined(FERRULE_NO_STREAMS)
#include "text/stream_adapters.h"
#endif

namespace ferrule_host {

// Runs the session of `options`; `in` is the script for "-". Exit status (exit_status.h): 0
// done; 1 the plug-in cannot be loaded; 2 an unreadable settings file, a refused script
// (script_reader.h) or a script error (the message "ferrule-host: SCRIPT:LINE: ..." on
// `err`); 3 under `options.strict` when the session ran but gave a non-zero status.
int RunCommand(const HostOptions& options, ByteSource& in, ByteSink& out, ByteSink& err);

#if !defined(FERRULE_NO_STREAMS)
// The same on streams.
inline int RunCommand(const HostOptions& options, std::istream& in, std::ostream& out,
                      std::ostream& err) {
  StreamSource input(in);
  StreamSink output(out);
  StreamSink errors(err);
  return RunCommand(options, input, output, errors);
}
#endif

}  // namespace ferrule_host
