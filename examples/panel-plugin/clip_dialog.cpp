/*
 * Puts the comment it was constructed with into the text field, notes which of the two commands
 * closed it, and lets that flag decide whether the result record carries the field's text back.
 */
#include "clip_dialog.h"

#include <utility>

#include "loom/glass_locks.h"
#include "sill/change_mode.h"
#include "sill/fourcc.h"
#include "sill/zstring.h"
#include "sill/zxml.h"

ClipDialog::ClipDialog(ePurse& purse, int32_t observerId, std::string comment)
    : eDialogGlass(purse, observerId), comment_(std::move(comment)) {}

void ClipDialog::AddHandlers() {
  ScopedWriteLock lock(*this);
  if (eView* field = ViewFindByName("comment_field")) {
    field->SetCString(FourCC("text"), comment_.c_str(), kChangeSilent);
  }
}

bool ClipDialog::HandleCommand(const char* command) {
  const std::string name = command != nullptr ? command : "";
  if (name != "cmd_okay" && name != "cmd_cancel") return false;
  okayed_ = name == "cmd_okay";
  TriggerCloseWindow();
  return true;
}

zRecord* ClipDialog::BuildResultRecord() {
  auto* result = new zRecord;
  zXML::SetTag(*result, "result");
  // A dialog closed without "cmd_okay" still gives a tagged record; the missing key tells
  // ClipPanel to keep its comment.
  if (!okayed_) return result;
  ScopedReadLock lock(*this);
  const eView* field = ViewFindByName("comment_field");
  zString text;
  result->SetCString("comment", field != nullptr ? field->AsCString(FourCC("text"), "", &text) : "",
                     kChangeSilent);
  return result;
}
