// A user's action on the page as the script action it stands for (script_action.h), so that
// the page and a session script run the same code:
//   {"action": "type",   "view": V, "text": T}     the user typed T into V (change or Enter)
//   {"action": "choose", "view": V, "index": I}    picked item I of a popup or combo
//   {"action": "slide",  "view": V, "value": X}    moved a slider to X
//   {"action": "click",  "view": V}                clicked a check box, radio button or button
//   {"action": "set",    "view": V, "key": K, "value": L}   any property, L a literal
//   {"action": "command", "command": C}            sent C to the active glass
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "app/session/script_action.h"

namespace ferrule_host {

// False and what is wrong in `error` when `body` spells none of the actions above.
bool ActionFromJson(const nlohmann::json& body, Action* action, std::string* error);

}  // namespace ferrule_host
