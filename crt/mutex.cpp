// std::mutex and the Win32 mutex primitives of libc++ on SRW locks (a zero-initialised
// pointer-sized lock, as libc++'s __libcpp_mutex_t is). libc++ keeps them in its compiled
// library.
#include <windows.h>

#include <mutex>

_LIBCPP_BEGIN_NAMESPACE_STD

static_assert(sizeof(__libcpp_mutex_t) == sizeof(SRWLOCK), "an SRW lock fills a libc++ mutex");

int __libcpp_mutex_lock(__libcpp_mutex_t* m) {
  AcquireSRWLockExclusive(reinterpret_cast<PSRWLOCK>(m));
  return 0;
}

bool __libcpp_mutex_trylock(__libcpp_mutex_t* m) {
  return TryAcquireSRWLockExclusive(reinterpret_cast<PSRWLOCK>(m)) != 0;
}

int __libcpp_mutex_unlock(__libcpp_mutex_t* m) {
  ReleaseSRWLockExclusive(reinterpret_cast<PSRWLOCK>(m));
  return 0;
}

int __libcpp_mutex_destroy(__libcpp_mutex_t*) {
  return 0;
}

void mutex::lock() {
  __libcpp_mutex_lock(&__m_);
}
bool mutex::try_lock() noexcept {
  return __libcpp_mutex_trylock(&__m_);
}
void mutex::unlock() noexcept {
  __libcpp_mutex_unlock(&__m_);
}

_LIBCPP_END_NAMESPACE_STD
