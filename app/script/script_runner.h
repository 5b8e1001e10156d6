// ScriptRunner: runs session script actions (script_action.h) against a Session and prints
// what they ask for through a SessionOutput (session_output.h):
//   get        the record GetSettings fills; its status when that is not 0
//   apply      the status when SetSettings does not give 0
//   command    true or false, as HandleCommand answered
//   show       the view (view_description.h)
//   views      each named view of the active glass: name and kind
//   create     the status when CreateGUI does not give 0
// A line that prints none of these tells the output it is done (SessionOutput::Done: the
// JSON form gives it an object, the text form prints nothing). Every non-zero status also
// goes to the status hook, so that a caller can say what it means and remember that one
// happened.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "script/script_action.h"
#include "script/script_reader.h"
#include "script/script_steps.h"
#include "script/session_output.h"
#include "session/session.h"
#include "text/byte_sink.h"
#if !defined(FERRULE_NO_STREAMS)
#include "text/stream_adapters.h"
#endif

namespace ferrule_host {

class ScriptRunner {
 public:
  // Called with the script line (0 before the script), the action's name and the status.
  using StatusHook = std::function<void(int line, const char* action, long status)>;

  // `baseDir` is the folder that a relative FILE of apply is read from ("" the current
  // one); `defaultFlags` are the creation flags of create without N. `out` must outlive
  // the runner.
  ScriptRunner(Session& session, ByteSink& out, std::string baseDir, uint32_t defaultFlags,
               OutputFormat format = OutputFormat::kText);
#if !defined(FERRULE_NO_STREAMS)
  // The same onto a stream.
  ScriptRunner(Session& session, std::ostream& out, std::string baseDir, uint32_t defaultFlags,
               OutputFormat format = OutputFormat::kText)
      : ScriptRunner(session, std::make_unique<StreamSink>(out), std::move(baseDir), defaultFlags,
                     format) {}
#endif

  void SetStatusHook(StatusHook hook) {
    status_hook_ = std::move(hook);
  }
  // True once any action or CreatePanel gave a non-zero status.
  bool HadNonZeroStatus() const {
    return had_status_;
  }

  // CreatePanel with `flags`, printing the status when it fails; true then.
  bool CreatePanel(uint32_t flags);
  // Parses and runs one line; "" or what is wrong (nothing has then run).
  std::string RunLine(const std::string& line);
  // Runs the lines of `script`, each as soon as it is read, until the first error, which it
  // returns; output is flushed after every line.
  std::optional<ScriptError> Run(ScriptReader& script);
  // The same for steps read before (script_steps.h).
  std::optional<ScriptError> Run(const std::vector<ScriptStep>& steps);
  // Runs one parsed action; "" or what is wrong.
  std::string RunAction(const Action& action);

 private:
  ScriptRunner(Session& session, std::unique_ptr<ByteSink> owned, std::string baseDir,
               uint32_t defaultFlags, OutputFormat format)
      : ScriptRunner(session, *owned, std::move(baseDir), defaultFlags, format) {
    owned_sink_ = std::move(owned);
  }
  std::optional<ScriptError> RunStep(const ScriptStep& step);
  // Done for `action` when `edit` was made, else its error.
  std::string Edited(const Action& action, const EditResult& edit);
  std::string Apply(const Action& action);
  void Create(const Action& action);
  // Each named view of the active glass; Done when there is none.
  void ListActiveViews(const Action& action);
  // True when `status` is not 0 and was reported.
  bool ReportStatus(const char* action, long status);

  Session& session_;
  std::unique_ptr<ByteSink> owned_sink_;  // null when writing to a sink of the caller's
  ByteSink& out_;
  std::unique_ptr<SessionOutput> output_;
  std::string base_dir_;
  uint32_t default_flags_;
  StatusHook status_hook_;
  bool had_status_ = false;
  int line_ = 0;  // the script line running, 0 before the script
};

}  // namespace ferrule_host
