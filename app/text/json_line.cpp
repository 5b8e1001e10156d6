/*
 * Serializes compactly (indent -1), with the replace handler so that invalid UTF-8 does not throw.
 */
#include "text/json_line.h"

#include <nlohmann/json.hpp>

namespace ferrule_host {

std::string JsonLine(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace ferrule_host
