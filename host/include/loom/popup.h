// ePopup_XI: the popup interface of popup and combo views (eView::QueryInterface).
//
// A popup's menu is a record whose children are its items (menu_record.h); 'sele' on the
// view is the index of the selected item.
#pragma once

#include <cstdint>

#include "loom/loom_api.h"
#include "sill/zrecord.h"

class ePopup_XI {
 public:
  // Slot 1: ends one use that QueryInterface began.
  virtual void Release() = 0;
  // Slot 2: replaces the items with copies of the children of `menu`.
  virtual void SetMenu(const zRecord& menu) = 0;
  // Slot 3: true when the popup holds at least one item.
  virtual bool HasMenu() const = 0;
  // Slot 4: the item at 'sele', or null when there is no menu or 'sele' is missing or out of
  // range. Owned by the popup; valid until its menu next changes.
  virtual zRecord* SelectedItem() = 0;
  // Slot 5 (host side): the menu record itself, for drawing.
  virtual const zRecord& Menu() const = 0;

 protected:
  ~ePopup_XI() = default;
};

// Name to pass to eView::QueryInterface.
constexpr const char* kPopupInterfaceName = "ePopup_XI";
