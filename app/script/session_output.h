// What a session script prints, item by item, in the format asked for:
//   text  the records in their text form, "status N", true/false, "NAME KIND" lines
//         (the contract of the golden sessions: unchanged); nothing for Done and Error;
//   json  JSON Lines, one object per item, each with "line" (the script line, 0 for the
//         panel made before the script) and "action", then one of
//           "text" and "record" (the text form and record_json.h's tree), for get and show
//           (show first names its "view");
//           "status" and "meaning" (status_meaning.h), for a non-zero status;
//           "handled" (true/false), for command;
//           "view" ({"name", "kind"}), for each line of views;
//           the action's arguments (Done), for a line that printed nothing else;
//         and an error is {"line", "error" (its kind), "text" (the message), "exit"}.
// Each item is written whole to the stream; the caller flushes.
#pragma once

#include <memory>
#include <string>

#include "command/output_format.h"
#include "script/script_action.h"
#include "script/script_steps.h"
#include "script/view_description.h"
#include "sill/zrecord.h"
#include "text/byte_sink.h"

namespace ferrule_host {

class SessionOutput {
 public:
  virtual ~SessionOutput() = default;
  virtual void Record(int line, const char* action, const zRecord& record) = 0;
  // The record of show, which describes the view `view`.
  virtual void Shown(int line, const std::string& view, const zRecord& record) = 0;
  virtual void Status(int line, const char* action, long status) = 0;
  virtual void Answer(int line, const char* action, bool handled) = 0;
  virtual void View(int line, const char* action, const ViewEntry& entry) = 0;
  // `action` ran and printed nothing; `command` is what its control sent ("" for none).
  virtual void Done(int line, const Action& action, const std::string& command) = 0;
  // The script stops with `error`, and the host exits `exitStatus`.
  virtual void Error(const ScriptError& error, int exitStatus) = 0;
};

// The output of `format` onto `out`, which must outlive it.
std::unique_ptr<SessionOutput> MakeSessionOutput(OutputFormat format, ByteSink& out);

}  // namespace ferrule_host
