// InterfaceRef: one reference to an interface of a plug-in object, released when dropped; a
// helper for hosts and plug-ins alike, header-only.
#pragma once

#include <utility>

// Owns one reference that a successful QueryInterface handed out and balances it with one
// Release, when dropped or reset. T derives from xIUnknown. Moved, never copied; not locked.
template <class T>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  explicit InterfaceRef(T* iface) : iface_(iface) {}
  InterfaceRef(InterfaceRef&& other) noexcept : iface_(std::exchange(other.iface_, nullptr)) {}
  InterfaceRef& operator=(InterfaceRef&& other) noexcept {
    if (this != &other) {
      Reset();
      iface_ = std::exchange(other.iface_, nullptr);
    }
    return *this;
  }
  InterfaceRef(const InterfaceRef&) = delete;
  InterfaceRef& operator=(const InterfaceRef&) = delete;
  ~InterfaceRef() { Reset(); }

  T* get() const { return iface_; }
  T* operator->() const { return iface_; }
  explicit operator bool() const { return iface_ != nullptr; }

  // Releases the reference now; returns what Release returned (the object's new count), or
  // 0 when nothing was held.
  long Reset() { return iface_ != nullptr ? std::exchange(iface_, nullptr)->Release() : 0; }

 private:
  T* iface_ = nullptr;
};
