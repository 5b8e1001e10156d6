// eDialogGlass: a modal glass; the host reads its answer with BuildResultRecord. Threading and
// locks as for every glass (glass.h).
#pragma once

#include <cstdint>

#include "loom/glass.h"
#include "loom/loom_api.h"
#include "sill/zrecord.h"

class LOOM_API eDialogGlass : public eGlass {
 public:
  // `observerId` is the SashObserverID of the glass that asked for the dialog; `purse` as for
  // eGlass.
  // [main-thread]
  eDialogGlass(ePurse& purse, int32_t observerId);
  // [main-thread]
  ~eDialogGlass() override;

  // Slot 6. A new result record (tag "result"), owned by the caller; the base adds nothing.
  // Called by the host when the dialog has closed, without a view lock held: an override
  // that reads views takes the read lock itself.
  // [main-thread]
  virtual zRecord* BuildResultRecord();

  // The id given at construction.
  // [thread-safe]
  int32_t ObserverID() const { return observer_id_; }

 private:
  int32_t observer_id_;
};
