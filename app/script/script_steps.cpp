/*
 * Pulls script lines one by one and parses them until an action turns up, the script ends or a
 * line is wrong. Reading all steps first repeats this and collects the results.
 */
#include "script/script_steps.h"

#include <utility>

namespace ferrule_host {

bool StepReader::Next(ScriptStep* step, ScriptError* error) {
  std::string line;
  std::string message;
  // An empty kind with a false result means the end, so one left from an earlier call must go.
  error->kind.clear();
  for (;;) {
    ++line_;
    const ScriptReader::Result read = script_.Next(&line, &message);
    if (read == ScriptReader::Result::kEnd) return false;
    if (read == ScriptReader::Result::kFailed) {
      *error = ScriptError{line_, std::move(message), kBadLine};
      return false;
    }
    ParsedLine parsed = ParseActionLine(line);
    if (!parsed.error.empty()) {
      *error = ScriptError{line_, std::move(parsed.error), parsed.kind};
      return false;
    }
    if (parsed.action) {
      *step = ScriptStep{line_, std::move(*parsed.action)};
      return true;
    }
  }
}

std::optional<ScriptError> ReadAllSteps(ScriptReader& script, std::vector<ScriptStep>* steps) {
  StepReader reader(script);
  ScriptStep step;
  ScriptError error;
  while (reader.Next(&step, &error)) steps->push_back(std::move(step));
  if (error.kind.empty()) return std::nullopt;
  return error;
}

}  // namespace ferrule_host
