// A record as a JSON tree, for machine-readable session output:
//   {"tag": "movie",
//    "variables": [{"name": "format", "type": "string", "value": "QuickTime",
//                   "text": "QuickTime"}, ...],
//    "children": [ ...the same for each child, in order... ]}
// Types: "int32", "uint32", "bool", "float", "string". Values are JSON numbers, booleans and
// strings (a finite float as FloatValue gives it, any other as the text form spells it); "text" is
// the value as the text form writes it, unescaped
// ("'avc1'" for a FourCC). Strings are the record's bytes: a writer must replace invalid UTF-8
// (json_line.h).
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>

#include "sill/zrecord.h"

namespace ferrule_host {

// The tree of `record` and its children (recursion as deep as the record's tree).
nlohmann::ordered_json RecordTree(const zRecord& record);
// A float as JSON: the number its shortest decimal spells (shortest_float.h), or the string
// the text form writes when it is not finite ("nan", "inf", "-inf").
nlohmann::ordered_json FloatValue(float value);
// The value of variable `index` (< VariableCount()) as the tree gives it.
nlohmann::ordered_json VariableValue(const zRecord& record, size_t index);

}  // namespace ferrule_host
