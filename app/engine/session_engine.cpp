/*
 * Runs a whole session behind the C interface. The caller's source and sinks are wrapped as the
 * C++ streams that RunCommand takes, the C options are copied into HostOptions, and the exit
 * status goes back as a plain integer. A std exception ends as a message on `err` and the status
 * of a failed plug-in.
 */
#include "engine/session_engine.h"

#include <exception>
#include <string_view>

#include "command/exit_status.h"
#include "command/host_options.h"
#include "engine/callback_sink.h"
#include "run/run_command.h"

namespace ferrule_host {

namespace {

class CallbackSource final : public ByteSource {
 public:
  explicit CallbackSource(const ferrule_engine_source& source) : source_(source) {}
  size_t Read(char* buffer, size_t size) override {
    return source_.read(source_.context, buffer, size);
  }

 private:
  const ferrule_engine_source& source_;
};

// The strings are copied, so nothing here points into the caller's memory afterwards. They must
// not be null: "" stands for an option not given. Any non-zero `json` or `strict` counts as set.
HostOptions OptionsOf(const ferrule_engine_run_options& run) {
  HostOptions options;
  options.pluginDir = run.plugin_dir;
  options.pluginName = run.plugin_name;
  options.settingsFile = run.settings_file;
  options.script = run.script;
  options.flags = run.flags;
  options.format = run.json != 0 ? OutputFormat::kJson : OutputFormat::kText;
  options.strict = run.strict != 0;
  return options;
}

}  // namespace

}  // namespace ferrule_host

int32_t ferrule_engine_interface_version(void) {
  return FERRULE_ENGINE_INTERFACE_VERSION;
}

int32_t ferrule_engine_run(const ferrule_engine_run_options* options,
                           const ferrule_engine_source* in, const ferrule_engine_sink* out,
                           const ferrule_engine_sink* err) {
  using namespace ferrule_host;
  // Declared before the try block because the handler reports through it.
  CallbackSink errors(*err);
  // An exception must not reach a caller of another C++ runtime: it ends the run here.
  try {
    CallbackSource input(*in);
    CallbackSink output(*out);
    return RunCommand(OptionsOf(*options), input, output, errors);
  } catch (const std::exception& failure) {
    errors << "ferrule-host: the session engine failed: " << failure.what() << '\n';
    errors.Flush();
    return kExitPluginFailed;
  }
}
