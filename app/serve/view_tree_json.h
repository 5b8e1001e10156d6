// The views of a glass as JSON, for the page to draw.
//
//   { "name", "kind" (the element name: "checkbox", ...),
//     "ghosted", "shown"            drawn states: the view's own flags and its parents'
//     "props": { KEY: VALUE }       every property, typed: int32/uint32/float as numbers
//                                   (a float that is not finite as its text form), bool, string
//     "menu": [ { "title", "dimmed", "checked", "command", "props" } ]   popups and combos
//     "number": 'text' read as an int32 (0 when it is not one), as the plug-in reads it:
//               text fields
//     "children": [ view, ... ] }
#pragma once

#include <nlohmann/json.hpp>

#include "loom/glass.h"
#include "sill/zrecord.h"

namespace ferrule_host {

// Every variable of `record` as a JSON object, in order.
nlohmann::ordered_json PropertiesToJson(const zRecord& record);

// The root view of `glass` and everything below it; null when it has no views. Takes the
// glass's read lock.
nlohmann::ordered_json GlassViewsToJson(eGlass& glass);

}  // namespace ferrule_host
