// The printed form of a view, in the records' text form (sill/record_text.h):
//
//   <view name="NAME" kind="KIND" ghosted="true|false" shown="true|false">
//     <properties .../>          every variable of the property record, in order
//     <menu>                     popups and combos that hold a menu
//       <item .../>              every variable of each item
//     </menu>
//   </view>
//
// `ghosted` and `shown` are the view's own flags. A view that is not there prints
// <missing name="NAME"/>.
#pragma once

#include <string>
#include <vector>

#include "loom/glass.h"
#include "sill/zrecord.h"

namespace ferrule_host {

// The view `name` of `glass` (null: no glass, so no view) as the record above. Takes the
// glass's read lock.
zRecord DescribeViewRecord(eGlass* glass, const std::string& name);
// The same in the text form.
std::string DescribeView(eGlass* glass, const std::string& name);

// A named view of a glass, as the action views lists it.
struct ViewEntry {
  std::string name;
  std::string kind;  // the element name of its kind ("textfield")
};
// The named views of `glass` in document order (null: none). Takes the glass's read lock.
std::vector<ViewEntry> ListViews(eGlass* glass);
// One entry as views prints it: "NAME KIND".
std::string ViewEntryLine(const ViewEntry& entry);

}  // namespace ferrule_host
