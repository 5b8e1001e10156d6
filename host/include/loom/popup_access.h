// PopupAccess: one use of a view's popup interface: QueryInterface("ePopup_XI") on
// construction, Release on Release() or at the end of the scope, whichever comes first.
// Header-only. The interface calls made through it need the view's glass lock as popup.h says;
// the access itself takes none.
#pragma once

#include "loom/popup.h"
#include "loom/view.h"

class PopupAccess {
 public:
  // `view` (not owned) may be null; the access is then empty, as for a view without the
  // interface. The view must outlive the access.
  // [thread-safe]
  explicit PopupAccess(eView* view) {
    void* out = nullptr;
    if (view != nullptr && view->QueryInterface(kPopupInterfaceName, &out) == 0) {
      popup_ = static_cast<ePopup_XI*>(out);
    }
  }
  // Releases the use, if still held.
  // [thread-safe]
  ~PopupAccess() { Release(); }
  PopupAccess(const PopupAccess&) = delete;
  PopupAccess& operator=(const PopupAccess&) = delete;

  // True while the access holds the interface.
  // [thread-safe]
  explicit operator bool() const { return popup_ != nullptr; }
  // The interface, owned by the view; null when empty (check first).
  // [thread-safe]
  ePopup_XI* operator->() const { return popup_; }

  // The selected item (owned by the popup, valid until its menu next changes), or null
  // without the interface or a selection. Read lock.
  // [thread-safe]
  const zRecord* SelectedItem() const {
    return popup_ != nullptr ? popup_->SelectedItem() : nullptr;
  }

  // Ends the use now; the access is empty afterwards. Nothing when already empty.
  // [thread-safe]
  void Release() {
    if (popup_ != nullptr) popup_->Release();
    popup_ = nullptr;
  }

 private:
  ePopup_XI* popup_ = nullptr;
};
