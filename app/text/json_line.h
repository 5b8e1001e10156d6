// One JSON Lines line of the programs' machine-readable output. The header declares the JSON
// type only: a caller that builds values includes <nlohmann/json.hpp> itself.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace ferrule_host {

// `value` on one line and a newline; bytes that are not UTF-8 (a record's or a plug-in's
// strings) become U+FFFD.
std::string JsonLine(const nlohmann::ordered_json& value);

}  // namespace ferrule_host
