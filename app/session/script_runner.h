// ScriptRunner: runs session script actions (script_action.h) against a Session and prints
// what they ask for:
//   get        the record GetSettings fills, in the text form; "status N" when N is not 0
//   apply      "status N" when SetSettings does not give 0
//   command    true or false, as HandleCommand answered
//   show       the view (view_description.h)
//   create     "status N" when CreateGUI does not give 0
// The other actions print nothing.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "app/session/script_action.h"
#include "app/session/session.h"

namespace ferrule_host {

struct ScriptError {
  int line;             // 1 for the first line
  std::string message;  // what is wrong
};

class ScriptRunner {
 public:
  // `baseDir` is the folder that a relative FILE of apply is read from ("" the current
  // one); `defaultFlags` are the creation flags of create without N.
  ScriptRunner(Session& session, std::ostream& out, std::string baseDir, uint32_t defaultFlags);

  // CreatePanel with `flags`, printing "status N" when it fails.
  void CreatePanel(uint32_t flags);
  // Parses and runs one line; "" or what is wrong (nothing has then run).
  std::string RunLine(const std::string& line);
  // Runs the lines of `in` until the first error, which it returns.
  std::optional<ScriptError> Run(std::istream& in);
  // Runs one parsed action; "" or what is wrong.
  std::string RunAction(const Action& action);

 private:
  std::string Apply(const std::string& file);
  void PrintStatus(long status);

  Session& session_;
  std::ostream& out_;
  std::string base_dir_;
  uint32_t default_flags_;
};

}  // namespace ferrule_host
