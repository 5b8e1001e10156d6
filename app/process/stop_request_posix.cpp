/*
 * The handler keeps the signal and writes to a pipe that nothing here reads, so the read end,
 * given out for waiting, stays readable for later waits too.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "process/stop_request.h"
#include "process/stop_wait.h"

namespace ferrule_host {

namespace {

volatile sig_atomic_t stopSignal = 0;
int stopPipe[2] = {-1, -1};

// Only async-signal-safe work: the signal kept, a byte written that wakes every wait.
void AskToStop(int signal) {
  // The first signal wins: SIGINT and then SIGTERM leaves 2.
  if (stopSignal == 0) stopSignal = signal;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(stopPipe[1], &byte, 1);
}

}  // namespace

void StopOnTerminationSignals() {
  // The pipe comes before the handlers, which write to it; O_NONBLOCK keeps a handler from hanging
  // on a full pipe.
  if (stopPipe[0] >= 0 || pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action = {};
  action.sa_handler = AskToStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int StopSignal() {
  return stopSignal;
}

int StopRequestDescriptor() {
  return stopPipe[0];
}

}  // namespace ferrule_host
