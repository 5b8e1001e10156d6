// eDialogGlass: a modal glass; the host reads its answer with BuildResultRecord.
#pragma once

#include <cstdint>

#include "loom/glass.h"
#include "loom/loom_api.h"
#include "sill/zrecord.h"

class LOOM_API eDialogGlass : public eGlass {
 public:
  // `observerId` is the SashObserverID of the glass that asked for the dialog.
  eDialogGlass(ePurse& purse, int32_t observerId);
  ~eDialogGlass() override;

  // Slot 6. A new result record (tag "result"), owned by the caller.
  virtual zRecord* BuildResultRecord();

  int32_t ObserverID() const { return observer_id_; }

 private:
  int32_t observer_id_;
};
