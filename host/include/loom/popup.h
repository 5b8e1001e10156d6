// ePopup_XI: the popup interface of popup and combo views (eView::QueryInterface).
//
// A popup's menu is a record whose children are its items (menu_record.h); 'sele' on the
// view is the index of the selected item. The interface is the view itself: it lives as long
// as the view, and every call is made under the view's glass lock like the view's own
// (reads: read lock; SetMenu: write lock), Release and the use count excepted.
#pragma once

#include <cstdint>

#include "loom/loom_api.h"
#include "sill/zrecord.h"

class ePopup_XI {
 public:
  // Slot 1: ends one use that QueryInterface began; the view is not destroyed. No lock
  // needed.
  // [thread-safe]
  virtual void Release() = 0;
  // Slot 2: replaces the items with copies of the children of `menu`, which stays the
  // caller's (it may be deleted at once). Write lock.
  // [thread-safe]
  virtual void SetMenu(const zRecord& menu) = 0;
  // Slot 3: true when the popup holds at least one item. Read lock.
  // [thread-safe]
  virtual bool HasMenu() const = 0;
  // Slot 4: the item at 'sele', or null when there is no menu or 'sele' is missing or out of
  // range. Owned by the popup; valid until its menu next changes. Read lock.
  // [thread-safe]
  virtual zRecord* SelectedItem() = 0;
  // Slot 5 (host side): the menu record itself, for drawing; owned by the popup, valid as
  // long as the view. Read lock.
  // [thread-safe]
  virtual const zRecord& Menu() const = 0;

 protected:
  ~ePopup_XI() = default;
};

// Name to pass to eView::QueryInterface; a static string.
constexpr const char* kPopupInterfaceName = "ePopup_XI";
