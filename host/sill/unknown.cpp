#include "sill/unknown.h"

#include <cstring>

xCUnknown::xCUnknown() : count_(1) {}

xCUnknown::~xCUnknown() = default;

long xCUnknown::GetInterface(xIUnknown* iface, void** out) {
  if (iface == nullptr || out == nullptr) return kXNoInterface;
  iface->AddRef();
  *out = iface;
  return 0;
}

long xCUnknown::Concrete_QueryInterface(const char* /*name*/, void** out) {
  if (out != nullptr) *out = nullptr;
  return kXNoInterface;
}

long xCUnknown::Concrete_AddRef() {
  return count_.fetch_add(1, std::memory_order_relaxed) + 1;
}

long xCUnknown::Concrete_Release() {
  // acq_rel: every use of the object by other threads happens before its deletion.
  const long count = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (count == 0) delete this;
  return count;
}

bool xCUnknown::CompareInterfaceName(const char* asked, const char* known) {
  return asked != nullptr && known != nullptr && std::strcmp(asked, known) == 0;
}
