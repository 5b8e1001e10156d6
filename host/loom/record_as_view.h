// RecordAsView: a record of a view tree as a view, or null when it is none. Private to loom.
// loom's own view classes, nearly every record of a tree, are told by their exact type, without
// the search through the class tree that a cast makes; any other class is cast.
#pragma once

#include <typeinfo>

#include "loom/popup_view.h"
#include "loom/view.h"

// Null for a null record.
inline eView* RecordAsView(zRecord* record) {
  if (record == nullptr) return nullptr;
  const std::type_info& type = typeid(*record);
  if (type == typeid(eView)) return static_cast<eView*>(record);
  if (type == typeid(ePopupView)) return static_cast<ePopupView*>(record);
  return dynamic_cast<eView*>(record);
}
