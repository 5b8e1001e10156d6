// Checks of the properties a fuzz target asserts. A failed check prints what failed and
// aborts: libFuzzer reports it as a crash, and the corpus replay test as a failure.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

inline void FuzzCheck(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// Two texts that must be equal; both are printed when they differ.
inline void FuzzCheckEqual(const std::string& expected, const std::string& actual,
                           const char* what) {
  if (expected == actual) return;
  std::fprintf(stderr, "fuzz check failed: %s\n--- expected\n%s--- actual\n%s--- end\n", what,
               expected.c_str(), actual.c_str());
  std::abort();
}

// A check that reports what is wrong ("" when nothing is).
inline void FuzzCheckNoProblem(const std::string& problem, const char* context) {
  if (problem.empty()) return;
  std::fprintf(stderr, "fuzz check failed: %s: %s\n", context, problem.c_str());
  std::abort();
}
