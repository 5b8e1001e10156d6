#include "loom/popup_view.h"

#include <cstring>

#include "sill/fourcc.h"

namespace {

eViewKind MenuKind(eViewKind kind) {
  return kind == eViewKind::kCombo ? eViewKind::kCombo : eViewKind::kPopup;
}
}  // namespace

ePopupView::ePopupView(eViewKind kind) : eView(MenuKind(kind)) {
  menu_.SetTag("menu");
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
  // Copy first: `menu` may be this popup's own menu.
  zRecord items(menu);
  menu_.MakeEmpty();
  while (zRecord* item = items.FirstChild()) {
    menu_.AddChild(items.RemoveChildPtr(item), zRecord::kAppend);
  }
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
  return item;
}

bool ePopupView::AppendItem(zRecord* item) {
  return menu_.AddChild(item, zRecord::kAppend);
}
