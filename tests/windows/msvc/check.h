/* CHECK(condition) for the test programs of the Microsoft-ABI build, in C and C++ (they have
 * no test framework: GoogleTest needs libc++'s compiled streams). A failed check is reported
 * on standard error with its line and counted, and the program goes on; main returns
 * check_failures. One translation unit a program. */
#ifndef FERRULE_TESTS_WINDOWS_MSVC_CHECK_H
#define FERRULE_TESTS_WINDOWS_MSVC_CHECK_H

#include <stdio.h>

static int check_failures = 0;

#define CHECK(condition)                                                            \
  do {                                                                              \
    if (!(condition)) {                                                             \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      ++check_failures;                                                             \
    }                                                                               \
  } while (0)

#endif
