// What a session script prints, item by item, in the format asked for:
//   text  the records in their text form, "status N", true/false, "NAME KIND" lines
//         (the contract of the golden sessions: unchanged);
//   json  JSON Lines, one object per item, each with "line" (the script line, 0 for the
//         panel made before the script) and "action", then one of
//           "text" and "record" (the text form and record_json.h's tree), for get and show;
//           "status" and "meaning" (status_meaning.h), for a non-zero status;
//           "handled" (true/false), for command;
//           "view" ({"name", "kind"}), for each line of views.
// Each item is written whole to the stream; the caller flushes.
#pragma once

#include <memory>
#include <string>

#include "command/output_format.h"
#include "script/view_description.h"
#include "sill/zrecord.h"
#include "text/byte_sink.h"

namespace ferrule_host {

class SessionOutput {
 public:
  virtual ~SessionOutput() = default;
  virtual void Record(int line, const char* action, const zRecord& record) = 0;
  virtual void Status(int line, const char* action, long status) = 0;
  virtual void Answer(int line, const char* action, bool handled) = 0;
  virtual void View(int line, const char* action, const ViewEntry& entry) = 0;
};

// The output of `format` onto `out`, which must outlive it.
std::unique_ptr<SessionOutput> MakeSessionOutput(OutputFormat format, ByteSink& out);

}  // namespace ferrule_host
