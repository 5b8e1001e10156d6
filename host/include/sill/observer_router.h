// zObserverRouterBase: the base of handler objects that a glass calls when a watched view
// property changes (loom's eGlass::AddViewHandler).
#pragma once

#include <cstdint>

#include "sill/sill_api.h"
#include "sill/zrecord.h"

class SILL_API zObserverRouterBase {
 public:
  zObserverRouterBase();
  zObserverRouterBase(const zObserverRouterBase&) = delete;
  zObserverRouterBase& operator=(const zObserverRouterBase&) = delete;

  // Slot 1. `source` is the view whose property changed, `event` the property's FourCC and
  // `changed` a record holding the changed property (may be null). Called on the thread
  // that made the change, with that thread's locks held. Returns true when handled.
  virtual bool Route(zRecord* source, uint32_t event, const zRecord* changed) = 0;
  // Slot 2.
  virtual ~zObserverRouterBase();
};
