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
  ++uses_;
  return 0;
}

void ePopupView::Release() {
  int32_t uses = uses_.load();
  while (uses > 0 && !uses_.compare_exchange_weak(uses, uses - 1)) {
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
