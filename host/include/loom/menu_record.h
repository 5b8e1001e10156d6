// eMenuRecord: builds menu items into a menu record.
//
// An item is a child record tagged "item" with 'titl' (label), 'cmd.' (command string) and
// 'chek' (bool, the checked state); the caller may add its own variables ('mtbr', "fps",
// 'dim.' for a dimmed item, ...) and the popup keeps them. The menu record is the caller's,
// usually a scratch record handed to ePopup_XI::SetMenu afterwards; no view lock is needed
// for it (a popup's own menu is only changed through SetMenu).
#pragma once

#include <cstdint>

#include "loom/loom_api.h"
#include "sill/zrecord.h"

class LOOM_API eMenuRecord {
 public:
  // Wraps `menu` (not owned), which must outlive this object.
  // [thread-safe]
  explicit eMenuRecord(zRecord& menu);
  // Inserts an item at `position` (zRecord::kAppend appends; past the end appends too) and
  // returns it, owned by the menu: valid while it stays in the menu. `reserved` is not used
  // and should be null. Null title or command store "".
  // [thread-safe]
  zRecord* Item_Add(const char* title, bool checked, const char* command, void* reserved,
                    int32_t position);

 private:
  zRecord& menu_;
};
