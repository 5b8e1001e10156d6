// The plug-in information interface: what a host shows about a plug-in.
#pragma once

#include <cstdint>

#include "sill/sill_api.h"
#include "sill/unknown.h"

class SILL_API sparXIPluginInfo : public xIUnknown {
 public:
  // The interface's name, to pass to QueryInterface: "sparXIPluginInfo".
  static const char* XID();

  // Slot 5. Writes a constant string into each out-pointer that is given (each may be null).
  virtual long GetInfo(const char** name, const char** author, const char** copyright) = 0;
  // Slot 6. Writes the version string and three numbers into each out-pointer that is given.
  virtual long GetVersion(const char** version, int32_t* first, int32_t* second,
                          int32_t* third) = 0;
};
