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
  // (and pointers that SelectedItem gave stay valid); otherwise they are replaced by copies
  // (written over the records held, unless one of them was handed out: that one is never
  // reused). `menu` stays the caller's. Write lock.
  // [thread-safe]
  void SetMenu(const zRecord& menu) override;
  // True with at least one item. Read lock.
  // [thread-safe]
  bool HasMenu() const override;
  // The item at 'sele' (owned by the popup), or null. Its taker may write it in place: a
  // non-null item sets ItemsStamp() to 0. Read lock.
  // [thread-safe]
  zRecord* SelectedItem() override;
  // The menu record (tag "menu"), owned by the popup. Its children are the items, so this
  // counts as handing them out: ItemsStamp() becomes 0. Read lock.
  // [thread-safe]
  const zRecord& Menu() const override;

  // Appends one item (owned by the popup from then on); false and nothing kept (the caller
  // still owns it) for a null item or one that has a parent. Used by ePhoenix for the items
  // of a GUI description, before the view is in a glass.
  // [thread-safe]
  bool AppendItem(zRecord* item);

  // A stamp of the items, so that a caller that keeps a copy of them can tell that they did
  // not change without comparing: a new value (process-wide, never 0) each time the items are
  // replaced or added to, and 0 from the moment SelectedItem or Menu() hands them out (the
  // taker may write them, now or later) until they are next replaced. The same non-zero stamp read
  // twice means the items did not change in between; 0 means only a comparison tells. A value comes
  // back only after 2^32 - 1 new stamps in the process. Atomic; read lock. [thread-safe]
  uint32_t ItemsStamp() const;

 private:
  // Gives the items a new stamp. Write lock.
  void NewItemsStamp();
  // Sets the stamp to 0: the items were handed out. Read lock.
  void MarkItemsHandedOut() const;
  // True when `record` is the menu or lies within it.
  bool IsWithinMenu(const zRecord& record) const;
  // The items become copies of the children of `menu`: new records, the old ones deleted.
  void ReplaceItems(const zRecord& menu);
  // The same, written over the records held, which are kept as far as they go. `menu` must
  // not lie within the popup's menu.
  void OverwriteItems(const zRecord& menu);

  zRecord menu_;
  int32_t uses_ = 0;                  // reached atomically only (popup_view.cpp)
  mutable uint32_t items_stamp_ = 0;  // likewise; set by the constructor
};
