/*
 * Keeps open modal dialogs in a vector whose back is the active one. RunModal builds and pushes a
 * dialog, FinishClosed pops those that triggered their close and answers their requesters, and
 * DismissAll pops without answering. Entries leave the vector before their dialog is closed, so
 * calls made during closing see a consistent stack.
 */
#include "session/dialog_stack.h"

#include <utility>

namespace ferrule_host {

DialogStack::~DialogStack() {
  DismissAll();
}

long DialogStack::RunModal(eGlass& requester, int32_t requestId, const char*, const char*,
                           eDialogGlass* dialog, const zRecord& gui) {
  // Ownership is taken first, so every early return below destroys the dialog.
  std::unique_ptr<eDialogGlass> owned(dialog);
  if (owned == nullptr) return ePhoenix::kRejected;
  eView* views = nullptr;
  const long status = phoenix_.NewGUIFromXMLRecord(owned->Purse(), gui, &views);
  if (status != ePhoenix::kOk) return status;
  ShownGlass<eDialogGlass> shown(std::move(owned), std::unique_ptr<eView>(views),
                                 /*addHandlers=*/false);
  if (!shown) return ePhoenix::kRejected;
  // On the stack before AddHandlers, so that a dialog requested from there lies above it.
  open_.push_back(OpenDialog{std::move(shown), &requester, requestId});
  open_.back().dialog->AddHandlers();
  return 0;
}

eDialogGlass* DialogStack::Top() const {
  return open_.empty() ? nullptr : open_.back().dialog.Get();
}

void DialogStack::FinishClosed() {
  // Only the top is tested: a closed dialog under an open one waits until it becomes the top.
  while (!open_.empty() && open_.back().dialog->CloseTriggered()) {
    // Off the stack first: the response may open a new dialog.
    OpenDialog closed = std::move(open_.back());
    open_.pop_back();
    std::unique_ptr<zRecord> result(closed.dialog->BuildResultRecord());
    // Without a result record the requester is not called, but the dialog is still closed.
    if (result != nullptr) closed.requester->WindowModalCustom_Response(closed.requestId, *result);
    result.reset();
    closed.dialog.Close();
  }
}

void DialogStack::DismissAll() {
  while (!open_.empty()) {
    OpenDialog dismissed = std::move(open_.back());
    open_.pop_back();
    dismissed.dialog.Close();
  }
}

}  // namespace ferrule_host
