/*
 * Builds a menu item completely before attaching it to the menu record.
 */
#include "loom/menu_record.h"

#include <memory>

#include "sill/fourcc.h"

eMenuRecord::eMenuRecord(zRecord& menu) : menu_(menu) {}

zRecord* eMenuRecord::Item_Add(const char* title, bool checked, const char* command, void*,
                               int32_t position) {
  auto item = std::make_unique<zRecord>();
  item->SetTag("item");
  item->SetCString(FourCC("titl"), title, kChangeOrdinary);
  item->SetCString(FourCC("cmd."), command, kChangeOrdinary);
  item->SetBool(FourCC("chek"), checked, kChangeOrdinary);
  // A refused item is freed on return; release() leaves an accepted one to the menu.
  if (!menu_.AddChild(item.get(), position)) return nullptr;
  return item.release();
}
