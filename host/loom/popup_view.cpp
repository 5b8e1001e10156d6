#include "loom/popup_view.h"

#include <cstring>

#include "sill/fourcc.h"

namespace {

eViewKind MenuKind(eViewKind kind) {
  return kind == eViewKind::kCombo ? eViewKind::kCombo : eViewKind::kPopup;
}

// The last stamp given to any popup's items; 0 is skipped, it means "handed out".
uint32_t last_items_stamp = 0;

uint32_t NextItemsStamp() {
  uint32_t stamp = __atomic_add_fetch(&last_items_stamp, 1, __ATOMIC_RELAXED);
  while (stamp == 0) stamp = __atomic_add_fetch(&last_items_stamp, 1, __ATOMIC_RELAXED);
  return stamp;
}

}  // namespace

ePopupView::ePopupView(eViewKind kind) : eView(MenuKind(kind)) {
  menu_.SetTag("menu");
  NewItemsStamp();
}

long ePopupView::QueryInterface(const char* name, void** out) {
  if (out == nullptr || name == nullptr || std::strcmp(name, kPopupInterfaceName) != 0) {
    return eView::QueryInterface(name, out);
  }
  *out = static_cast<ePopup_XI*>(this);
  __atomic_add_fetch(&uses_, 1, __ATOMIC_SEQ_CST);
  return 0;
}

int32_t ePopupView::InterfaceUses() const {
  return __atomic_load_n(&uses_, __ATOMIC_SEQ_CST);
}

void ePopupView::Release() {
  int32_t uses = InterfaceUses();
  while (uses > 0 && !__atomic_compare_exchange_n(&uses_, &uses, uses - 1, true, __ATOMIC_SEQ_CST,
                                                  __ATOMIC_SEQ_CST)) {
  }
}

void ePopupView::SetMenu(const zRecord& menu) {
  // A refresh often hands over the items that the popup holds already: nothing to replace.
  if (menu_.SameChildren(menu)) return;
  // An item handed out must not come back to life under other content: new records then.
  const bool replace = ItemsStamp() == 0 || IsWithinMenu(menu);
  // Stamped before the items change, so that a copy that throws half-way leaves a stamp
  // nobody has seen.
  NewItemsStamp();
  if (replace) {
    ReplaceItems(menu);
  } else {
    OverwriteItems(menu);
  }
}

bool ePopupView::IsWithinMenu(const zRecord& record) const {
  for (const zRecord* at = &record; at != nullptr; at = at->ParentRecord()) {
    if (at == &menu_) return true;
  }
  return false;
}

void ePopupView::ReplaceItems(const zRecord& menu) {
  // Copy first: `menu` may lie within this popup's own menu.
  zRecord items(menu);
  menu_.MakeEmpty();
  while (zRecord* item = items.FirstChild()) {
    menu_.AddChild(items.RemoveChildPtr(item), zRecord::kAppend);
  }
}

void ePopupView::OverwriteItems(const zRecord& menu) {
  // One assignment walks the whole menu, writing over the items held as far as they go; the
  // popup's own record keeps its tag and takes no variables of the caller's.
  menu_ = menu;
  menu_.SetTag("menu");
  if (menu_.VariableCount() != 0) menu_.CopyVariablesFrom(zRecord());
}

bool ePopupView::HasMenu() const {
  return menu_.ChildCount() > 0;
}

zRecord* ePopupView::SelectedItem() {
  const int32_t selected = AsInt32(FourCC("sele"), -1);
  if (selected < 0) return nullptr;
  zRecord* item = menu_.FirstChild();
  for (int32_t index = 0; item != nullptr && index < selected; ++index) {
    item = item->NextSibling();
  }
  if (item != nullptr) MarkItemsHandedOut();
  return item;
}

const zRecord& ePopupView::Menu() const {
  // Its children are the items themselves, reachable for writing.
  MarkItemsHandedOut();
  return menu_;
}

bool ePopupView::AppendItem(zRecord* item) {
  if (!menu_.AddChild(item, zRecord::kAppend)) return false;
  NewItemsStamp();
  return true;
}

uint32_t ePopupView::ItemsStamp() const {
  return __atomic_load_n(&items_stamp_, __ATOMIC_SEQ_CST);
}

void ePopupView::MarkItemsHandedOut() const {
  __atomic_store_n(&items_stamp_, 0, __ATOMIC_SEQ_CST);
}

void ePopupView::NewItemsStamp() {
  __atomic_store_n(&items_stamp_, NextItemsStamp(), __ATOMIC_SEQ_CST);
}
