// ePopupView: the view of a popup or combo, the one kind of view with the "ePopup_XI"
// interface. ePhoenix makes these for "popup" and "combo" elements; a host or test that
// builds views by hand makes them here (a plain eView of kind kPopup has no menu).
//
// The menu is kept beside the property record, not among its children (those are child
// views). Threading as for every view: read under the glass's read lock, change under the
// write lock; the use count alone may change under the read lock.
#pragma once

#include <cstdint>

#include "loom/loom_api.h"
#include "loom/popup.h"
#include "loom/view.h"
#include "sill/zrecord.h"

class LOOM_API ePopupView : public eView, public ePopup_XI {
 public:
  // `kind` is kPopup or kCombo; any other kind makes a popup. No items, in no glass.
  // [thread-safe]
  explicit ePopupView(eViewKind kind);

  // As eView's; "ePopup_XI" gives this view's popup interface and counts one use.
  // [thread-safe]
  long QueryInterface(const char* name, void** out) override;
  // The uses not yet released; atomic, no lock needed.
  // [thread-safe]
  int32_t InterfaceUses() const override;

  // ePopup_XI (popup.h). Release without an outstanding use does nothing; no lock needed.
  // [thread-safe]
  void Release() override;
  // When the children of `menu` are the same in content as the items held, those items stay
  // (and pointers that SelectedItem gave stay valid); otherwise they are replaced by copies.
  // `menu` stays the caller's. Write lock.
  // [thread-safe]
  void SetMenu(const zRecord& menu) override;
  // True with at least one item. Read lock.
  // [thread-safe]
  bool HasMenu() const override;
  // The item at 'sele' (owned by the popup), or null. Read lock.
  // [thread-safe]
  zRecord* SelectedItem() override;
  // The menu record (tag "menu"), owned by the popup. Read lock.
  // [thread-safe]
  const zRecord& Menu() const override { return menu_; }

  // Appends one item (owned by the popup from then on); false and nothing kept (the caller
  // still owns it) for a null item or one that has a parent. Used by ePhoenix for the items
  // of a GUI description, before the view is in a glass.
  // [thread-safe]
  bool AppendItem(zRecord* item);

 private:
  zRecord menu_;
  int32_t uses_ = 0;  // reached atomically only (popup_view.cpp)
};
