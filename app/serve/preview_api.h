// PreviewApi: what the preview answers, one request at a time, over one session.
//
//   GET  /                   the page; it takes the run's token from the fragment of the URL
//                            the server prints (#token=...), which no request carries
//   GET  /panel.css ...      the page's other files (page_assets.h)
//   GET  /api/state          the state, below
//   GET  /api/version        { "version": N }, the state's version, for pages to poll
//   GET  /api/session        { "script": the session as a script (session_log.h),
//                              "settings": the record it began from, or null }
//   POST /api/action         a user's action on the active glass, as the script action it
//                            stands for (user_action.h)
//   POST /api/create         {"flags": N}: the panel made again with creation flags N, from
//                            the settings it shows now
//   POST /api/load           {"text": a record in the text form}: SetSettings with it;
//                            409 while the plug-in's dialog is open (a session begun there
//                            could not be replayed)
//   POST /api/reset          the panel made again from the start-up settings and flags
//
// Create, load and reset each begin a new session; every action joins it.
//
// State: { "version": N, counting the POSTs that changed something (0 at first),
//          "flags": N,
//          "glasses": [ { "role": "panel" | "dialog", "views": view tree (view_tree_json.h) } ]
//                     the panel, then the open dialog on top (the active glass) if any,
//          "record": the record GetSettings fills (record_pane.h), marked against the record
//                    before the last POST; { "status": N } when GetSettings fails,
//          "output": what the last POST's script action printed ("status N", "true", ...),
//                    or at first what making the panel printed,
//          "script": the script line that the last POST ran when it was an action, else "",
//          "session": the session's summary (SessionLog::Summary) }
//
// Every request passes the RequestGuard (request_guard.h) first; /api/ needs the token. A
// POST's body is read within the caps of json_body.h and may hold only the keys its path
// takes. A refused or bad request changes nothing and gets a 4xx with { "error": message }.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "script/script_runner.h"
#include "serve/record_pane.h"
#include "serve/request_guard.h"
#include "serve/session_log.h"
#include "serve/session_script_file.h"
#include "session/session.h"
#include "sill/zrecord.h"

namespace ferrule_host {

// One HTTP request as the preview reads it. Missing headers are "".
struct PreviewRequest {
  std::string method;  // "GET", "POST", ...
  std::string path;    // without the query
  std::string host;
  std::string origin;
  std::string token;  // the X-Ferrule-Token header
  std::string body;
};

struct PreviewReply {
  int status = 200;
  std::string contentType;
  std::string body;
};

// The reply to a refused or bad request: `status` and { "error": message }.
PreviewReply ErrorReply(int status, const std::string& message);

class PreviewApi {
 public:
  // Makes the panel from `startSettings` with `flags`. `session` must outlive the API.
  PreviewApi(Session& session, const zRecord& startSettings, uint32_t flags, RequestGuard guard);
  PreviewApi(const PreviewApi&) = delete;
  PreviewApi& operator=(const PreviewApi&) = delete;

  // Thread-safe: requests that reach the session are handled one at a time.
  PreviewReply Handle(const PreviewRequest& request);
  // The 403 that Handle gives a request for its Host, Origin or (under /api/) token header,
  // which the server asks before it reads a body; none when they pass. Thread-safe.
  std::optional<PreviewReply> RefusalByGuard(const PreviewRequest& request) const;
  // From now on a load whose record is read changes nothing: it gets 503, so that stopping
  // the server waits for no record to be applied. Thread-safe.
  void StopLoading();

  // From now on every POST is appended to the script at `path` (session_script_file.h).
  // False and why in `error` when it cannot be written; `warnings` must outlive the API.
  bool RecordScriptTo(const std::string& path, std::ostream& warnings, std::string* error);
  // Ends that script with "get" and stops recording. Thread-safe.
  void FinishRecording();

 private:
  using Body = nlohmann::json;
  PreviewReply HandleApi(const PreviewRequest& request);
  PreviewReply ServePage(const PreviewRequest& request) const;

  // Each takes mutex_ once the request has been read and checked: a slow body or a large
  // record is parsed without holding up other requests.
  PreviewReply GetState();
  PreviewReply GetVersion();
  PreviewReply GetSession();
  PreviewReply PostAction(const Body& body);
  PreviewReply PostCreate(const Body& body);
  PreviewReply PostLoad(const Body& body);
  PreviewReply PostReset(const Body& body);

  // A new session from the record the panel shows now; the caller holds mutex_.
  void StartSession();
  // The state after a POST: the record marked against the one before it; `script` the line
  // of the action it ran.
  PreviewReply StateAfterChange(std::string script = "");
  // The state; the caller holds mutex_.
  nlohmann::ordered_json State();
  // What the script actions printed since the last call becomes the state's "output".
  void TakeOutput();
  nlohmann::ordered_json RecordPane();

  std::mutex mutex_;
  Session& session_;
  std::ostringstream output_;  // what the script actions print
  std::string last_output_;    // what the last of them printed
  std::string last_script_;    // the script line of the last POST
  SessionScriptFile script_;   // --record
  SessionLog log_;
  ScriptRunner runner_;
  const zRecord start_settings_;
  const uint32_t start_flags_;
  uint32_t flags_;
  const RequestGuard guard_;
  RecordValues before_;  // the record before the last POST
  RecordValues now_;     // the record after it
  std::atomic<uint64_t> version_{0};
  std::atomic<bool> stopping_{false};
};

}  // namespace ferrule_host
