#include "serve/serve_command.h"

#include <malloc.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "command/exit_status.h"
#include "serve/preview_api.h"
#include "serve/preview_server.h"
#include "serve/request_guard.h"
#include "serve/serve_options.h"
#include "startup/host_startup.h"

namespace ferrule_host {

namespace {

// Serves until SIGINT or SIGTERM. The signals are blocked in every thread (the server's
// workers inherit the mask) and taken by one thread with sigwait, which then stops the
// server in an orderly way.
bool ServeUntilSignalled(PreviewServer& server, PreviewApi& api) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &signals, &previous);
  std::atomic<bool> signalled{false};
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&signals, &signal);
    signalled = true;
    api.StopLoading();  // a load under way is not applied: the stop waits only for its parse
    server.Stop();
  });
  const bool served = server.Serve(api);
  // Serve ended without a signal (it failed): wake the stopper.
  if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return served;
}

// glibc gives each thread that allocates a heap arena of its own, up to eight per core, and
// an arena keeps what was freed in it: loads handled on many of the connection threads would
// each leave a record's worth behind. A few arenas shared by all keep the memory of loads
// that follow each other in the same place.
void ShareHeapArenas() {
  constexpr int kHeapArenas = 2;
  mallopt(M_ARENA_MAX, kHeapArenas);
}

}  // namespace

int ServeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ShareHeapArenas();
  ServeOptions options;
  if (const std::optional<int> exit = ParseServeCommandLine(args, &options, out, err)) {
    return *exit;
  }
  zRecord settings;
  if (!ReadHostSettings(options.host, &settings, err)) return kExitBadInput;
  std::unique_ptr<Session> session = OpenHostSession(options.host, err);
  if (session == nullptr) return kExitPluginFailed;

  PreviewServer server;
  if (!server.Bind(options.port)) {
    err << "ferrule-host serve: cannot listen on 127.0.0.1:" << options.port
        << " (is the port in use? --port 0 picks a free one)\n";
    return kExitCannotServe;
  }
  const std::string token = NewAccessToken();
  PreviewApi api(*session, settings, options.host.flags, RequestGuard(server.Port(), token));
  std::string error;
  if (!options.recordPath.empty() && !api.RecordScriptTo(options.recordPath, err, &error)) {
    err << "ferrule-host serve: " << error << '\n';
    return kExitBadInput;
  }
  out << "ferrule-host serve: open " << PreviewAddress(server.Port(), token)
      << " in a web browser (Ctrl+C stops)" << std::endl;
  const bool served = ServeUntilSignalled(server, api);
  api.FinishRecording();
  if (!served) {
    err << "ferrule-host serve: the server stopped: cannot accept connections\n";
    return kExitCannotServe;
  }
  return kExitDone;
}

}  // namespace ferrule_host
