/*
 * Stores the observer id and supplies a result record holding just a tag.
 */
#include "loom/dialog_glass.h"

eDialogGlass::eDialogGlass(ePurse& purse, int32_t observerId)
    : eGlass(purse), observer_id_(observerId) {}

eDialogGlass::~eDialogGlass() = default;

zRecord* eDialogGlass::BuildResultRecord() {
  // Nothing here keeps the pointer, so the caller must delete it.
  auto* result = new zRecord();
  result->SetTag("result");
  return result;
}
