// One use of a view's popup interface: QueryInterface("ePopup_XI") on construction, Release
// on Release() or at the end of the scope, whichever comes first.
#pragma once

#include "loom/popup.h"
#include "loom/view.h"

class PopupAccess {
 public:
  // `view` may be null; the access is then empty, as for a view without the interface.
  explicit PopupAccess(eView* view) {
    void* out = nullptr;
    if (view != nullptr && view->QueryInterface(kPopupInterfaceName, &out) == 0) {
      popup_ = static_cast<ePopup_XI*>(out);
    }
  }
  ~PopupAccess() { Release(); }
  PopupAccess(const PopupAccess&) = delete;
  PopupAccess& operator=(const PopupAccess&) = delete;

  explicit operator bool() const { return popup_ != nullptr; }
  ePopup_XI* operator->() const { return popup_; }

  // The selected item, or null without the interface or a selection.
  const zRecord* SelectedItem() const {
    return popup_ != nullptr ? popup_->SelectedItem() : nullptr;
  }

  void Release() {
    if (popup_ != nullptr) popup_->Release();
    popup_ = nullptr;
  }

 private:
  ePopup_XI* popup_ = nullptr;
};
