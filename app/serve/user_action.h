// A user's action on the page as the script action it stands for (script_action.h), so that
// the page and a session script run the same code:
//   {"action": "type",   "view": V, "text": T}     the user typed T into V (change or Enter)
//   {"action": "choose", "view": V, "index": I}    picked item I of a popup or combo
//   {"action": "slide",  "view": V, "value": X}    moved a slider to X
//   {"action": "click",  "view": V}                clicked a check box, radio button or button
//   {"action": "set",    "view": V, "key": K, "value": L}   any property, L a literal
//   {"action": "command", "command": C}            sent C to the active glass
//
// Each action is also written as its script line, so that a session on the page can be
// saved and replayed by `ferrule-host`. An action that no script line can carry is refused.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "script/script_action.h"

namespace ferrule_host {

// False and what is wrong in `error` when `body` spells none of the actions above, or one
// that no script line can carry (a word that holds a blank, a text that starts or ends with
// a blank or holds a line break, a line longer than ScriptReader::kMaxLineBytes). Otherwise `line`
// is the action's script line: parsed by ParseActionLine it gives `action` back.
bool ActionFromJson(const nlohmann::json& body, Action* action, std::string* line,
                    std::string* error);

// The script line of one of the actions above (type, choose, slide, click, set, command).
std::string ScriptLine(const Action& action);

// The script line that makes the panel again with `flags`: "create 0xC".
std::string CreateLine(uint32_t flags);

}  // namespace ferrule_host
