// DialogStack: the host's side of modal dialogs (eModalHost), as a stack of open dialogs.
//
// A request (RunModal) builds the dialog's views from its GUI record, attaches them, calls
// the dialog's AddHandlers and puts the dialog on top: it is the active glass until it
// triggers its close. The request returns at once; the host finishes closed dialogs after
// each call into the plug-in (FinishClosed). Single-threaded: the host's UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "loom/dialog_glass.h"
#include "loom/glass.h"
#include "loom/phoenix.h"
#include "loom/purse.h"
#include "loom/shown_glass.h"
#include "loom/view.h"
#include "sill/zrecord.h"

namespace ferrule_host {

class DialogStack : public eModalHost {
 public:
  DialogStack() = default;
  DialogStack(const DialogStack&) = delete;
  DialogStack& operator=(const DialogStack&) = delete;
  // Dismisses the dialogs still open.
  ~DialogStack() override;

  // Takes the dialog whatever happens. Non-zero, and the dialog destroyed, when its views
  // cannot be built from `gui`. `requester` must stay alive while the dialog is open (the
  // host dismisses a requester's dialogs before it destroys the requester).
  long RunModal(eGlass& requester, int32_t requestId, const char* kind, const char* name,
                eDialogGlass* dialog, const zRecord& gui) override;

  // The dialog on top (the active one), or null.
  eDialogGlass* Top() const;
  size_t Count() const { return open_.size(); }

  // While the top dialog has triggered its close: takes its BuildResultRecord, hands it to
  // the requester's WindowModalCustom_Response with the request id, then destroys the
  // dialog (RemoveHandlers, views detached and destroyed, dialog destroyed).
  void FinishClosed();
  // Destroys every open dialog, top first, without an answer to the requesters.
  void DismissAll();

 private:
  struct OpenDialog {
    ShownGlass<eDialogGlass> dialog;
    eGlass* requester;
    int32_t requestId;
  };

  ePhoenix phoenix_;
  std::vector<OpenDialog> open_;
};

}  // namespace ferrule_host
