/*
 * Gives the directory separator: a backslash on Windows, otherwise a slash.
 */
#include "sill/zfspath.h"

const char* zFSPath::DirectoryString() {
#if defined(_WIN32)
  return "\\";
#else
  return "/";
#endif
}
