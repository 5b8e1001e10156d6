// std::this_thread::get_id and the comparison of thread ids, on Win32 thread ids. libc++
// keeps them in its compiled library.
#include <windows.h>

#include <thread>

_LIBCPP_BEGIN_NAMESPACE_STD

__libcpp_thread_id __libcpp_thread_get_current_id() {
  return static_cast<__libcpp_thread_id>(GetCurrentThreadId());
}

bool __libcpp_thread_id_equal(__libcpp_thread_id t1, __libcpp_thread_id t2) {
  return t1 == t2;
}

bool __libcpp_thread_id_less(__libcpp_thread_id t1, __libcpp_thread_id t2) {
  return t1 < t2;
}

_LIBCPP_END_NAMESPACE_STD
