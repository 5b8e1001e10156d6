/*
 * Routes each request that passes the guard to an embedded page file or to a handler found in one
 * of two tables, for GET and for POST. Handlers that reach the session lock mutex_, which also
 * covers the recording, the log and the record values. A POST that succeeds drives runner_ or
 * session_, writes its step to script_, extends or restarts log_, and ends in StateAfterChange,
 * which raises version_ and builds the reply. before_ and now_ carry the record's values from one
 * change to the next, so that the reply can mark what differs.
 */
#include "serve/preview_api.h"

#include <utility>
#include <vector>

#include "serve/json_body.h"
#include "serve/page_assets.h"
#include "serve/user_action.h"
#include "serve/view_tree_json.h"
#include "session/record_file.h"
#include "session/user_edits.h"
#include "sill/record_text.h"

namespace ferrule_host {

namespace {

using json = nlohmann::ordered_json;

constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr const char* kApiPrefix = "/api/";

PreviewReply JsonReply(int status, const json& body) {
  // Text the plug-in or a user wrote may not be UTF-8: replaced rather than refused.
  return {status, kJsonType, body.dump(-1, ' ', false, json::error_handler_t::replace)};
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

PreviewReply ErrorReply(int status, const std::string& message) {
  return JsonReply(status, {{"error", message}});
}

PreviewApi::PreviewApi(Session& session, const zRecord& startSettings, uint32_t flags,
                       RequestGuard guard)
    : session_(session),
      runner_(session, output_, "", flags),
      start_settings_(startSettings),
      start_flags_(flags),
      flags_(flags),
      guard_(std::move(guard)) {
  session_.SetHostSettings(start_settings_);
  runner_.CreatePanel(flags_);
  StartSession();
  TakeOutput();
  // Called only to fill now_; copying that to before_ gives the first state nothing to mark as
  // changed.
  RecordPane();
  before_ = now_;
}

std::optional<PreviewReply> PreviewApi::RefusalByGuard(const PreviewRequest& request) const {
  const bool api = StartsWith(request.path, kApiPrefix);
  // All three checks run before the loop starts, and the first refusal in the order host, origin,
  // token is the one reported. A page path gets "" for the token, which counts as passed.
  for (const std::string& refusal :
       {guard_.CheckHost(request.host), guard_.CheckOrigin(request.origin),
        api ? guard_.CheckToken(request.token) : std::string()}) {
    if (!refusal.empty()) return ErrorReply(403, refusal);
  }
  return std::nullopt;
}

PreviewReply PreviewApi::Handle(const PreviewRequest& request) {
  if (std::optional<PreviewReply> refusal = RefusalByGuard(request)) return *refusal;
  if (StartsWith(request.path, kApiPrefix)) return HandleApi(request);
  return ServePage(request);
}

void PreviewApi::StopLoading() {
  // Set without mutex_, so the caller does not wait for a request that is being handled.
  stopping_ = true;
}

bool PreviewApi::RecordScriptTo(const std::string& path, std::ostream& warnings,
                                std::string* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  return script_.Open(path, warnings, error);
}

void PreviewApi::FinishRecording() {
  std::lock_guard<std::mutex> lock(mutex_);
  script_.Finish();
}

PreviewReply PreviewApi::ServePage(const PreviewRequest& request) const {
  const std::string path = request.path == "/" ? "/index.html" : request.path;
  const PageAsset* asset = FindPageAsset(path);
  // The path is looked up before the method is checked: a POST to an unknown path gets 404, to a
  // known one 405.
  if (asset == nullptr) return ErrorReply(404, "no page \"" + request.path + "\"");
  if (request.method != "GET") return ErrorReply(405, request.path + " answers GET only");
  return {200, asset->contentType,
          std::string(reinterpret_cast<const char*>(asset->data), asset->size)};
}

PreviewReply PreviewApi::HandleApi(const PreviewRequest& request) {
  using Get = PreviewReply (PreviewApi::*)();
  static const struct {
    const char* path;
    Get get;
  } kGets[] = {
      {"/api/state", &PreviewApi::GetState},
      {"/api/version", &PreviewApi::GetVersion},
      {"/api/session", &PreviewApi::GetSession},
  };
  for (const auto& [path, get] : kGets) {
    if (request.path != path) continue;
    if (request.method != "GET") return ErrorReply(405, request.path + " answers GET only");
    return (this->*get)();
  }
  using Post = PreviewReply (PreviewApi::*)(const Body&);
  static const struct {
    const char* path;
    Post post;
    std::vector<std::string> keys;  // those the body may have
  } kPosts[] = {
      {"/api/action",
       &PreviewApi::PostAction,
       {"action", "view", "text", "index", "value", "key", "command"}},
      {"/api/create", &PreviewApi::PostCreate, {"flags"}},
      {"/api/load", &PreviewApi::PostLoad, {"text"}},
      {"/api/reset", &PreviewApi::PostReset, {}},
  };
  for (const auto& [path, post, keys] : kPosts) {
    if (request.path != path) continue;
    if (request.method != "POST") return ErrorReply(405, request.path + " answers POST only");
    Body body;
    // The body is parsed only once path and method match, and before any handler takes mutex_.
    // Reset takes no keys but still needs an object: "{}" passes, while an empty body gets 400.
    const JsonBodyError refusal = ParseJsonBody(request.body, keys, &body);
    if (refusal.status != 0) return ErrorReply(refusal.status, refusal.message);
    return (this->*post)(body);
  }
  return ErrorReply(404, "no API \"" + request.path + "\"");
}

PreviewReply PreviewApi::GetState() {
  std::lock_guard<std::mutex> lock(mutex_);
  return JsonReply(200, State());
}

PreviewReply PreviewApi::GetVersion() {
  // The atomic is read without mutex_, so polling pages are answered even while a long action
  // runs.
  return JsonReply(200, {{"version", version_.load()}});
}

PreviewReply PreviewApi::GetSession() {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::optional<std::string>& settings = log_.Settings();
  return JsonReply(
      200, {{"script", log_.Script()}, {"settings", settings ? json(*settings) : json(nullptr)}});
}

PreviewReply PreviewApi::PostAction(const Body& body) {
  Action action;
  std::string line;
  std::string error;
  if (!ActionFromJson(body, &action, &line, &error)) {
    return ErrorReply(IsMissingViewError(error, action.view) ? 404 : 400, error);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // A failed action returns before the line reaches script_ or log_ and before version_ rises, so
  // a replay holds only lines that ran.
  error = runner_.RunAction(action);
  if (IsMissingViewError(error, action.view)) return ErrorReply(404, error);
  if (!error.empty()) return ErrorReply(400, error);
  script_.Append(line);
  log_.Add(line);
  return StateAfterChange(std::move(line));
}

PreviewReply PreviewApi::PostCreate(const Body& body) {
  const auto flags = body.find("flags");
  // The value is compared as 64 bits before it is narrowed: 4294967296 is refused here instead of
  // becoming 0. Negative numbers and fractions fail is_number_unsigned.
  if (flags == body.end() || !flags->is_number_unsigned() || flags->get<uint64_t>() > UINT32_MAX) {
    return ErrorReply(400, "create needs \"flags\", an integer from 0 to 4294967295");
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // The panel keeps what it shows: its settings become the host's before it is made again.
  zRecord shown;
  // Without a panel, or when GetSettings fails, the host's settings stay as they were and only the
  // creation is recorded.
  if (session_.Panel() != nullptr && session_.GetSettings(shown) == 0) {
    session_.SetHostSettings(shown);
    script_.Apply(shown);
  }
  // Set before StartSession, which hands flags_ to the log as the new session's flags.
  flags_ = flags->get<uint32_t>();
  script_.Create(flags_);
  runner_.CreatePanel(flags_);
  StartSession();
  return StateAfterChange();
}

PreviewReply PreviewApi::PostLoad(const Body& body) {
  const auto text = body.find("text");
  if (text == body.end() || !text->is_string()) {
    return ErrorReply(400, "load needs \"text\", a record in the text form");
  }
  zRecord settings;
  std::string error;
  if (!ReadRecordText(text->get<std::string>(), settings, &error)) {
    return ErrorReply(400, error);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // Checked under the lock, so a load that was waiting for mutex_ when StopLoading was called is
  // refused too.
  if (stopping_) return ErrorReply(503, "the server is stopping: the record was not loaded");
  if (session_.ActiveGlass() != session_.Panel()) {
    return ErrorReply(409, "close the plug-in's dialog first: the record was not loaded");
  }
  script_.Apply(settings);
  const long status = session_.ApplySettings(settings);
  // A non-zero status is shown as output, not as an HTTP error: the load still begins a new
  // session and the reply is 200.
  if (status != 0) output_ << "status " << status << '\n';
  StartSession();
  return StateAfterChange();
}

PreviewReply PreviewApi::PostReset(const Body&) {
  std::lock_guard<std::mutex> lock(mutex_);
  session_.SetHostSettings(start_settings_);
  flags_ = start_flags_;
  // Recorded in the order in which the session gets them: settings first, then the creation that
  // uses them.
  script_.Apply(start_settings_);
  script_.Create(flags_);
  runner_.CreatePanel(flags_);
  StartSession();
  return StateAfterChange();
}

void PreviewApi::StartSession() {
  zRecord settings;
  std::optional<std::string> text;
  // When GetSettings fails, `text` stays empty and the log starts without a record, which
  // GetSession reports as null.
  if (session_.GetSettings(settings) == 0) text = zRecordText::Write(settings).CString();
  log_.Start(std::move(text), flags_);
}

PreviewReply PreviewApi::StateAfterChange(std::string script) {
  ++version_;
  // The old values must move to before_ before State runs, because its RecordPane overwrites now_.
  // TakeOutput also comes first, as State reads last_output_. After the first change version_ goes
  // from 0 to 1.
  before_ = std::move(now_);
  last_script_ = std::move(script);
  TakeOutput();
  return JsonReply(200, State());
}

json PreviewApi::State() {
  json glasses = json::array();
  if (eGlass* panel = session_.Panel()) {
    glasses.push_back({{"role", "panel"}, {"views", GlassViewsToJson(*panel)}});
  }
  eGlass* active = session_.ActiveGlass();
  // Without a dialog the active glass can be the panel itself, which must not be listed twice.
  if (active != nullptr && active != session_.Panel()) {
    glasses.push_back({{"role", "dialog"}, {"views", GlassViewsToJson(*active)}});
  }
  // RecordPane refreshes now_ but leaves before_ alone, so repeated GETs keep the marks of the
  // last change.
  return {{"version", version_.load()}, {"flags", flags_},        {"glasses", std::move(glasses)},
          {"record", RecordPane()},     {"output", last_output_}, {"script", last_script_},
          {"session", log_.Summary()}};
}

void PreviewApi::TakeOutput() {
  last_output_ = output_.str();
  // Emptied so that the next change reports only its own output.
  output_.str("");
}

json PreviewApi::RecordPane() {
  zRecord settings;
  const long status = session_.GetSettings(settings);
  if (status != 0) {
    // With no values kept, the next successful record is compared with an empty set once a change
    // has moved now_ to before_.
    now_.clear();
    return {{"status", status}};
  }
  now_ = CollectValues(settings);
  return RecordPaneJson(settings, before_);
}

}  // namespace ferrule_host
