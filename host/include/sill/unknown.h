// Reference counting and interface lookup.
//
// xIUnknown is the root of every interface handed across the plug-in boundary. xCUnknown is
// the reusable implementation of the count and the lookup that a plug-in object derives from
// beside its interfaces (it has no xIUnknown base of its own).
//
// Contract (as COM-style hosts expect): the count starts at 1 when the object is made; every
// successful lookup hands the interface out with one more reference, to be balanced by one
// Release; the object destroys itself when the count reaches 0. The count is atomic, so
// AddRef and Release may be called from any thread.
#pragma once

#include <cstdint>

#include "sill/sill_api.h"

// Status of a lookup for a name the object does not answer.
constexpr long kXNoInterface = -2147467262L;  // 0x80004002 as a 32-bit status

class xIUnknown {
 public:
  // Slot 1: looks up the interface `name`; 0 and the interface through `out` on success.
  virtual long QueryInterface(const char* name, void** out) = 0;
  virtual long AddRef() = 0;   // slot 2: returns the new count
  virtual long Release() = 0;  // slot 3: returns the new count; 0 means destroyed
  virtual ~xIUnknown() = default;
};

class SILL_API xCUnknown {
 public:
  xCUnknown();  // count 1
  xCUnknown(const xCUnknown&) = delete;
  xCUnknown& operator=(const xCUnknown&) = delete;

  virtual ~xCUnknown();
  // Hands `iface` out through `out` with one more reference; 0. Null `out` or `iface`:
  // kXNoInterface, nothing changes.
  virtual long GetInterface(xIUnknown* iface, void** out);
  // The base lookup answers no name: sets *out to null (when `out` is given) and returns
  // kXNoInterface. Plug-in objects override it and fall back to it.
  virtual long Concrete_QueryInterface(const char* name, void** out);

  long Concrete_AddRef();   // returns the new count
  long Concrete_Release();  // returns the new count; deletes the object through the
                            // virtual destructor when it reaches 0

  // True when `asked` names the interface `known` (exact, case-sensitive). Null never matches.
  static bool CompareInterfaceName(const char* asked, const char* known);

 private:
  int32_t count_;  // reached atomically only (unknown.cpp); 32 bits on every platform
};
