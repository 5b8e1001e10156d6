// std::condition_variable on Win32 condition variables over the SRW lock of std::mutex
// (crt/mutex.cpp). libc++ keeps it in its compiled library. Timed waits are left out: no
// module of this build waits with a timeout.
#include <windows.h>

#include <condition_variable>
#include <mutex>

_LIBCPP_BEGIN_NAMESPACE_STD

static_assert(sizeof(__libcpp_condvar_t) == sizeof(CONDITION_VARIABLE),
              "a Win32 condition variable fills a libc++ one");

int __libcpp_condvar_signal(__libcpp_condvar_t* cv) {
  WakeConditionVariable(reinterpret_cast<PCONDITION_VARIABLE>(cv));
  return 0;
}

int __libcpp_condvar_broadcast(__libcpp_condvar_t* cv) {
  WakeAllConditionVariable(reinterpret_cast<PCONDITION_VARIABLE>(cv));
  return 0;
}

int __libcpp_condvar_wait(__libcpp_condvar_t* cv, __libcpp_mutex_t* m) {
  SleepConditionVariableSRW(reinterpret_cast<PCONDITION_VARIABLE>(cv),
                            reinterpret_cast<PSRWLOCK>(m), INFINITE, 0);
  return 0;
}

int __libcpp_condvar_destroy(__libcpp_condvar_t*) {
  return 0;
}

void condition_variable::notify_one() noexcept {
  __libcpp_condvar_signal(&__cv_);
}
void condition_variable::notify_all() noexcept {
  __libcpp_condvar_broadcast(&__cv_);
}

void condition_variable::wait(unique_lock<mutex>& lock) noexcept {
  __libcpp_condvar_wait(&__cv_, lock.mutex()->native_handle());
}

_LIBCPP_END_NAMESPACE_STD
