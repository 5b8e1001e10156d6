// A record as a JSON tree, for machine-readable session output:
//   {"tag": "movie",
//    "variables": [{"name": "format", "type": "string", "value": "QuickTime"}, ...],
//    "children": [ ...the same for each child, in order... ]}
// Types: "int32", "uint32", "bool", "float", "string". Values are JSON numbers, booleans and
// strings; a float that is not finite is the string the text form writes ("nan", "inf",
// "-inf"). Strings are the record's bytes: a writer must replace invalid UTF-8 (JsonLine).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "sill/zrecord.h"

namespace ferrule_host {

// The tree of `record` and its children (recursion as deep as the record's tree).
nlohmann::ordered_json RecordTree(const zRecord& record);
// `value` on one line and a newline, invalid UTF-8 replaced by U+FFFD.
std::string JsonLine(const nlohmann::ordered_json& value);

}  // namespace ferrule_host
