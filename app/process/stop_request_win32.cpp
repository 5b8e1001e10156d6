#include <windows.h>

#include <atomic>

#include "process/stop_request.h"
#include "process/stop_wait.h"

namespace ferrule_host {

namespace {

std::atomic<int> stopSignal{0};
HANDLE stopEvent = nullptr;

// Runs on a thread of its own that the system starts: the request kept and the waits woken.
// TRUE: handled, the process goes on to sum up (for a closed console it has a few seconds).
BOOL WINAPI AskToStop(DWORD event) {
  int expected = 0;
  stopSignal.compare_exchange_strong(expected, event == CTRL_C_EVENT ? 2 : 15);
  SetEvent(stopEvent);
  return TRUE;
}

}  // namespace

void StopOnTerminationSignals() {
  if (stopEvent != nullptr) return;
  stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (stopEvent != nullptr) SetConsoleCtrlHandler(AskToStop, TRUE);
}

int StopSignal() {
  return stopSignal.load();
}

void* StopRequestEvent() {
  return stopEvent;
}

}  // namespace ferrule_host
