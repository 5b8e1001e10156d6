/*
 * Keeps an atomic reference count that starts at one for the creator and deletes the object when
 * it falls to zero, with a default interface lookup that finds nothing.
 */
#include "sill/unknown.h"

#include <cstring>

xCUnknown::xCUnknown() : count_(1) {}

xCUnknown::~xCUnknown() = default;

long xCUnknown::GetInterface(xIUnknown* iface, void** out) {
  if (iface == nullptr || out == nullptr) return kXNoInterface;
  // The reference added here belongs to whoever receives the pointer in out.
  iface->AddRef();
  *out = iface;
  return 0;
}

long xCUnknown::Concrete_QueryInterface(const char* /*name*/, void** out) {
  if (out != nullptr) *out = nullptr;
  return kXNoInterface;
}

long xCUnknown::Concrete_AddRef() {
  return __atomic_add_fetch(&count_, 1, __ATOMIC_RELAXED);
}

long xCUnknown::Concrete_Release() {
  // acq_rel: every use of the object by other threads happens before its deletion.
  const long count = __atomic_sub_fetch(&count_, 1, __ATOMIC_ACQ_REL);
  if (count == 0) delete this;
  // The object may be gone by now, so the local count is returned.
  return count;
}

bool xCUnknown::CompareInterfaceName(const char* asked, const char* known) {
  return asked != nullptr && known != nullptr && std::strcmp(asked, known) == 0;
}
