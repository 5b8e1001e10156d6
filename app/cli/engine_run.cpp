/*
 * Compares interface versions, then lends the engine the options and the three streams as C
 * structs and returns the status it gives. The adapters and structs live on this function's stack,
 * so they serve only while the call lasts.
 */
#include "cli/engine_run.h"

#include "cli/engine_sink.h"
#include "command/exit_status.h"
#include "engine/session_engine.h"
#include "text/stream_adapters.h"

namespace ferrule_host {

namespace {

size_t ReadFromSource(void* context, char* buffer, size_t size) {
  return static_cast<ByteSource*>(context)->Read(buffer, size);
}

}  // namespace

int RunInEngine(const HostOptions& options, std::istream& in, std::ostream& out,
                std::ostream& err) {
  // Asked before any struct is passed, since another interface version could lay the structs out
  // differently.
  const int32_t version = ferrule_engine_interface_version();
  if (version != FERRULE_ENGINE_INTERFACE_VERSION) {
    err << "ferrule-host: the session engine has interface version " << version << ", not "
        << FERRULE_ENGINE_INTERFACE_VERSION << '\n';
    return kExitPluginFailed;
  }
  // Filled by position, so the order must match the struct's fields. The text pointers are
  // borrowed from `options`, which must stay unchanged until the run returns.
  const ferrule_engine_run_options run{options.pluginDir.c_str(),
                                       options.pluginName.c_str(),
                                       options.settingsFile.c_str(),
                                       options.script.c_str(),
                                       options.flags,
                                       options.format == OutputFormat::kJson ? 1 : 0,
                                       options.strict ? 1 : 0};
  StreamSource inSource(in);
  StreamSink outSink(out);
  StreamSink errSink(err);
  const ferrule_engine_source input{&inSource, ReadFromSource};
  const ferrule_engine_sink output = EngineSinkOf(outSink);
  const ferrule_engine_sink errors = EngineSinkOf(errSink);
  return ferrule_engine_run(&run, &input, &output, &errors);
}

}  // namespace ferrule_host
