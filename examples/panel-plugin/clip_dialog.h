// ClipDialog: the modal comment dialog over clip_dialog.xml. It shows the comment it was made
// with in "comment_field"; "cmd_okay" and "cmd_cancel" ask the host to close it, and its
// result holds "comment" unless it was cancelled. The host owns it once the panel asked.
#pragma once

#include <cstdint>
#include <string>

#include "loom/dialog_glass.h"

class ClipDialog : public eDialogGlass {
 public:
  ClipDialog(ePurse& purse, int32_t observerId, std::string comment);

  void AddHandlers() override;
  bool HandleCommand(const char* command) override;
  // A new record tagged "result", the caller's; with "comment" when the dialog was okayed.
  zRecord* BuildResultRecord() override;

 private:
  std::string comment_;
  bool okayed_ = false;
};
