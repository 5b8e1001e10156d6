// ePopupView: the view of a popup or combo, the one kind of view with the "ePopup_XI"
// interface. ePhoenix makes these for "popup" and "combo" elements; a host or test that
// builds views by hand makes them here (a plain eView of kind kPopup has no menu).
//
// The menu is kept beside the property record, not among its children (those are child
// views). Threading as for every view: read under the glass's read lock, change under the
// write lock; the use count alone may change under the read lock.
#pragma once

#include <atomic>
#include <cstdint>

#include "loom/loom_api.h"
#include "loom/popup.h"
#include "loom/view.h"
#include "sill/zrecord.h"

class LOOM_API ePopupView : public eView, public ePopup_XI {
 public:
  // `kind` is kPopup or kCombo; any other kind makes a popup.
  explicit ePopupView(eViewKind kind);

  long QueryInterface(const char* name, void** out) override;
  int32_t InterfaceUses() const override { return uses_.load(); }

  // ePopup_XI. Release without an outstanding use does nothing.
  void Release() override;
  // When the children of `menu` are the same in content as the items held, those items stay
  // (and pointers that SelectedItem gave stay valid); otherwise they are replaced by copies.
  void SetMenu(const zRecord& menu) override;
  bool HasMenu() const override;
  zRecord* SelectedItem() override;
  const zRecord& Menu() const override { return menu_; }

  // Appends one item (owned by the popup from then on); false and nothing kept for a null
  // item or one that has a parent. Used by ePhoenix for the items of a GUI description.
  bool AppendItem(zRecord* item);

 private:
  zRecord menu_;
  std::atomic<int32_t> uses_{0};
};
