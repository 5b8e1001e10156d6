// A record as a JSON tree, for machine-readable session output:
//   {"tag": "movie",
//    "variables": [{"name": "format", "type": "string", "value": "QuickTime"}, ...],
//    "children": [ ...the same for each child, in order... ]}
// Types: "int32", "uint32", "bool", "float", "string". Values are JSON numbers, booleans and
// strings; a float that is not finite is the string the text form writes ("nan", "inf",
// "-inf"). Strings are the record's bytes: a writer must replace invalid UTF-8 (json_line.h).
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>

#include "sill/zrecord.h"

namespace ferrule_host {

// The tree of `record` and its children (recursion as deep as the record's tree).
nlohmann::ordered_json RecordTree(const zRecord& record);
// The value of variable `index` (< VariableCount()) as the tree gives it.
nlohmann::ordered_json VariableValue(const zRecord& record, size_t index);

}  // namespace ferrule_host
