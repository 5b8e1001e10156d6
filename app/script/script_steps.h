// The action lines of a session script (script_reader.h, script_action.h), read one at a
// time or all before any runs, and what stops a script.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "script/script_action.h"
#include "script/script_reader.h"

namespace ferrule_host {

struct ScriptError {
  int line = 0;         // 1 for the first line
  std::string message;  // what is wrong
  std::string kind;     // ParsedLine's kinds; "no view", "refused" or "bad file" when it ran
};

// One action and the script line (1 for the first) it is on.
struct ScriptStep {
  int line = 0;
  Action action;
};

// Reads the lines of a script and parses them, skipping blank and comment lines.
class StepReader {
 public:
  // `script` must outlive the step reader.
  explicit StepReader(ScriptReader& script) : script_(script) {}
  // The next step; false at the end, or with what is wrong with the line in `error`
  // (error->kind empty at the end).
  bool Next(ScriptStep* step, ScriptError* error);

 private:
  ScriptReader& script_;
  int line_ = 0;
};

// Every step of `script` into `steps`, or the first line that is wrong (steps then partial).
std::optional<ScriptError> ReadAllSteps(ScriptReader& script, std::vector<ScriptStep>* steps);

}  // namespace ferrule_host
