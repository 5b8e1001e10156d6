// zObserverRouterFunctor: a handler object that calls one member operation of one object.
// Header-only, for hosts and plug-ins alike.
//
// AddViewHandler takes ownership of it; the object it calls must outlive its binding.
#pragma once

#include <cstdint>

#include "sill/observer_router.h"
#include "sill/zrecord.h"

template <class T>
class zObserverRouterFunctor : public zObserverRouterBase {
 public:
  // A view handler operation of T: (changed view, event, record holding the new value).
  using Operation = bool (T::*)(zRecord*, uint32_t, const zRecord*);

  zObserverRouterFunctor(T* target, Operation operation) : target_(target), operation_(operation) {}

  // Slot 1. Passes the arguments on unchanged and returns the operation's answer.
  bool Route(zRecord* source, uint32_t event, const zRecord* changed) override {
    return (target_->*operation_)(source, event, changed);
  }

 private:
  T* target_;
  Operation operation_;
};
