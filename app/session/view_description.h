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

#include "loom/glass.h"

namespace ferrule_host {

// The view `name` of `glass` (null: no glass, so no view). Takes the glass's read lock.
std::string DescribeView(eGlass* glass, const std::string& name);

}  // namespace ferrule_host
