// Thread-safe initialisation of function-local statics in the Microsoft ABI. The compiler
// guards each static with an int (0 not made, -1 being made, else the epoch it was made in)
// and checks it against the thread's _Init_thread_epoch before calling these; they live in
// Microsoft's static startup library. One SRW lock and condition variable serve all statics:
// a thread that finds a static being made waits until its maker finishes or gives up.
#include <limits.h>
#include <windows.h>

namespace {

constexpr int kUninitialized = 0;
constexpr int kBeingInitialized = -1;

SRWLOCK statics_lock = SRWLOCK_INIT;
CONDITION_VARIABLE statics_done = CONDITION_VARIABLE_INIT;

}  // namespace

extern "C" {

int _Init_global_epoch = INT_MIN;
thread_local int _Init_thread_epoch = INT_MIN;

// On return *guard is -1 when the caller is to make the static, else the static is made.
void _Init_thread_header(int* guard) {
  AcquireSRWLockExclusive(&statics_lock);
  while (*guard == kBeingInitialized) {
    SleepConditionVariableSRW(&statics_done, &statics_lock, INFINITE, 0);
  }
  if (*guard == kUninitialized) {
    *guard = kBeingInitialized;
  } else {
    _Init_thread_epoch = _Init_global_epoch;
  }
  ReleaseSRWLockExclusive(&statics_lock);
}

// The static is made: stamp it with a new epoch and wake the waiters.
void _Init_thread_footer(int* guard) {
  AcquireSRWLockExclusive(&statics_lock);
  ++_Init_global_epoch;
  *guard = _Init_global_epoch;
  _Init_thread_epoch = _Init_global_epoch;
  ReleaseSRWLockExclusive(&statics_lock);
  WakeAllConditionVariable(&statics_done);
}

// The constructor threw: the static is not made; the next thread tries again.
void _Init_thread_abort(int* guard) {
  AcquireSRWLockExclusive(&statics_lock);
  *guard = kUninitialized;
  ReleaseSRWLockExclusive(&statics_lock);
  WakeAllConditionVariable(&statics_done);
}
}
