// std::__libcpp_verbose_abort: where libc++'s checks end the program. It lives in libc++'s
// compiled library; this one writes the message to standard error and aborts.
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#include <__verbose_abort>

_LIBCPP_BEGIN_NAMESPACE_STD

void __libcpp_verbose_abort(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  vfprintf(stderr, format, arguments);
  va_end(arguments);
  abort();
}

_LIBCPP_END_NAMESPACE_STD
