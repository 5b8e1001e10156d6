// File-system path helpers.
#pragma once

#include "sill/sill_api.h"

class SILL_API zFSPath {
 public:
  // The folder separator of the platform: "/" on POSIX, "\\" on Windows. Never null.
  static const char* DirectoryString();
};
