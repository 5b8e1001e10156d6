/*
 * Sends requests straight to PreviewApi::Handle, with no socket, and judges the status and the
 * JSON that come back. The fixture opens the built plug-in and puts an API over it before a test
 * begins. Requests then go through Send, Post, Act or State, while Glass, Prop, RecordText and
 * Changed pick values out of the parsed state. What an answer calls changed is relative to the
 * state before it, so the order of requests within a test matters. Several tests of refusals
 * compare the record text before and after.
 */
#include "serve/preview_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "script/script_action.h"
#include "script/script_reader.h"
#include "script/script_runner.h"
#include "sdk/export_gui.h"
#include "serve/json_body.h"
#include "session/record_file.h"
#include "session/session.h"

namespace ferrule_host {
namespace {

using json = nlohmann::ordered_json;

// Nothing here listens on this port. It goes into the RequestGuard, and kHost has to name the same
// number, because a Host header with another port is refused.
constexpr int kPort = 8765;
constexpr const char* kHost = "127.0.0.1:8765";
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

// The view `name` in a view tree of the state, or null.
const json* FindView(const json& view, const std::string& name) {
  // A null tree ends the search. Any other view must have both "name" and "children", since
  // operator[] on a const json does not add a missing key and may not be used to look for one.
  if (view.is_null()) return nullptr;
  if (view["name"] == name) return &view;
  for (const json& child : view["children"]) {
    // Depth first, so a parent is found before its children and the first of two equal names wins.
    // The pointer leads into the tree passed in and is good only while that tree lives.
    if (const json* found = FindView(child, name)) return found;
  }
  return nullptr;
}

// A preview over the built plug-in, showing the example settings record.
class PreviewApiTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(kExportFlagPacketizerMode2); }

  // An ASSERT here leaves only this function. That is enough because SetUp does nothing after the
  // call, and googletest skips the test body once SetUp has failed fatally.
  void Start(uint32_t flags) {
    std::string error;
    session_ = Session::Open(FERRULE_PLUGIN_DIR, &error);
    ASSERT_NE(session_, nullptr) << error;
    zRecord settings;
    ASSERT_TRUE(
        ReadRecordFile(FERRULE_SOURCE_DIR "/examples/movie.xml", "movie.xml", settings, &error))
        << error;
    api_ = std::make_unique<PreviewApi>(*session_, settings, flags, RequestGuard(kPort, kToken));
  }

  // The defaults make a request that passes the guard, so a test overrides only the part it is
  // about. The empty fourth field is the Origin header; a test that needs one calls Handle itself.
  PreviewReply Send(const std::string& method, const std::string& path,
                    const std::string& body = "", const std::string& token = kToken,
                    const std::string& host = kHost) {
    return api_->Handle({method, path, host, "", token, body});
  }

  // dump() throws on a string that is not valid UTF-8, so a body with such bytes, or one that is
  // not JSON, has to go through Send as text.
  PreviewReply Post(const std::string& path, const json& body) {
    return Send("POST", path, body.dump());
  }

  // POSTs an action that must succeed; the state it answers with.
  json Act(const json& action) {
    const PreviewReply reply = Post("/api/action", action);
    // EXPECT and not ASSERT, because an ASSERT returns without a value and this function has to
    // return one. After a failure the error body is still parsed and returned.
    EXPECT_EQ(reply.status, 200) << action.dump() << ": " << reply.body;
    return json::parse(reply.body);
  }

  json State() {
    const PreviewReply reply = Send("GET", "/api/state");
    EXPECT_EQ(reply.status, 200) << reply.body;
    return json::parse(reply.body);
  }

  // Gives a pointer into `state`, or null when no glass has the role. Keep the state in a variable
  // while the pointer is in use; Prop may be given a temporary, because it returns a copy.
  static const json* Glass(const json& state, const std::string& role) {
    for (const json& glass : state["glasses"]) {
      if (glass["role"] == role) return &glass;
    }
    return nullptr;
  }

  // A property of a view of the panel or the dialog; null when the view is not there.
  static json Prop(const json& state, const std::string& role, const std::string& view,
                   const char* key) {
    const json* glass = Glass(state, role);
    const json* found = glass != nullptr ? FindView((*glass)["views"], view) : nullptr;
    // A view without the property gives null too, so null alone does not tell which of the three
    // was missing. The value keeps its JSON type: a size can be the number 640 or the string
    // "480".
    return found != nullptr ? found->at("props").value(key, json()) : json();
  }

  static std::string RecordText(const json& state) { return state["record"].value("text", ""); }

  static bool Changed(const json& state, const std::string& path) {
    for (const json& changed : state["record"]["changed"]) {
      if (changed == path) return true;
    }
    return false;
  }

  // Declared before api_ so that it is destroyed after it, since the API is built over this
  // session.
  std::unique_ptr<Session> session_;
  std::unique_ptr<PreviewApi> api_;
};

TEST_F(PreviewApiTest, StateShowsThePanelAndTheExampleRecord) {
  const json state = State();
  EXPECT_EQ(state["flags"], kExportFlagPacketizerMode2);
  ASSERT_EQ(state["glasses"].size(), 1u);
  EXPECT_EQ(Prop(state, "panel", "video_width", "text"), 1280);
  EXPECT_EQ(Prop(state, "panel", "config_mp4_bit_rate", "sele"), 15);
  EXPECT_NE(RecordText(state).find("mtbr=\"160\""), std::string::npos);
  EXPECT_TRUE(state["record"]["changed"].empty());
}

TEST_F(PreviewApiTest, WrongHostIsRefusedAndChangesNothing) {
  const std::string before = RecordText(State());
  const json type = {{"action", "type"}, {"view", "video_width"}, {"text", "640"}};
  // A foreign name with the right port, the right address with another port, and no host at all.
  // The token sent with the POST is the right one, so the 403 can only come from the host.
  for (const char* host : {"evil.example:8765", "127.0.0.1:9999", ""}) {
    SCOPED_TRACE(host);
    EXPECT_EQ(Send("POST", "/api/action", type.dump(), kToken, host).status, 403);
    EXPECT_EQ(Send("GET", "/", "", "", host).status, 403);
  }
  EXPECT_EQ(api_->Handle({"POST", "/api/action", kHost, "http://evil.example", kToken, type.dump()})
                .status,
            403);
  EXPECT_EQ(RecordText(State()), before);
}

TEST_F(PreviewApiTest, TheApiNeedsTheRunsToken) {
  const std::string before = RecordText(State());
  const json type = {{"action", "type"}, {"view", "video_width"}, {"text", "640"}};
  // No token, the first half of the right one, and an unrelated word. The half would pass a
  // comparison that stopped at the shorter length.
  for (const char* token : {"", "0123456789abcdef", "wrong"}) {
    SCOPED_TRACE(token);
    const PreviewReply reply = Send("POST", "/api/action", type.dump(), token);
    EXPECT_EQ(reply.status, 403);
    EXPECT_NE(json::parse(reply.body)["error"].get<std::string>().find("X-Ferrule-Token"),
              std::string::npos);
    for (const char* path : {"/api/state", "/api/version", "/api/session"}) {
      EXPECT_EQ(Send("GET", path, "", token).status, 403) << path;
    }
  }
  EXPECT_EQ(RecordText(State()), before);
  // The page needs no token, and never hands it out: the printed URL carries it.
  for (const char* path : {"/", "/index.html", "/panel.js", "/favicon.svg"}) {
    SCOPED_TRACE(path);
    const PreviewReply page = Send("GET", path, "", "");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body.find(kToken), std::string::npos);
  }
}

TEST_F(PreviewApiTest, BodiesThatAreNotJsonObjectsAreRefused) {
  const std::string before = RecordText(State());
  // The first two are empty or cut short, the next four are valid JSON but not objects, the
  // seventh has a trailing comma, and the last holds the byte 0xff, which UTF-8 never uses.
  const char* bodies[] = {"",
                          "{",
                          "[]",
                          "null",
                          "42",
                          "\"type\"",
                          "{\"action\":\"type\",}",
                          "{\"action\":\"type\",\"view\":\"video_width\",\"text\":\"\xff\"}"};
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    for (const char* path : {"/api/action", "/api/create", "/api/load", "/api/reset"}) {
      const PreviewReply reply = Send("POST", path, body);
      EXPECT_EQ(reply.status, 400) << path;
      EXPECT_EQ(json::parse(reply.body)["error"], "the body is not a JSON object");
    }
  }
  EXPECT_EQ(RecordText(State()), before);
}

TEST_F(PreviewApiTest, BodiesPastACapOrWithUnknownKeysAreRefusedByNameAndChangeNothing) {
  const std::string before = RecordText(State());
  // Each path with a key its body takes; /api/reset takes none.
  const struct {
    const char* path;
    std::string key;
  } paths[] = {{"/api/action", "action"}, {"/api/create", "flags"}, {"/api/load", "text"}};
  for (const auto& p : paths) {
    const std::string member = "{\"" + p.key + "\":";
    // The outer object is one level and the brackets add kDeepestRequestNesting more, so with the
    // cap of 32 named in the message this nests 33 deep, one too many.
    const std::string deep = member + std::string(kDeepestRequestNesting, '[') +
                             std::string(kDeepestRequestNesting, ']') + "}";
    // Starts with one element and gains kMostRequestElements more, so the array by itself holds
    // 4097 values against a cap of 4096.
    std::string wide = member + "[0";
    for (size_t i = 0; i < kMostRequestElements; ++i) wide += ",0";
    wide += "]}";
    // The inner object has exactly kMostRequestKeys keys, k0 to k63. The outer key makes it 65, so
    // the cap counts the keys of the whole body and not those of one object.
    std::string keyed = member + "{\"k0\":0";
    for (size_t i = 1; i < kMostRequestKeys; ++i) keyed += ",\"k" + std::to_string(i) + "\":0";
    keyed += "}}";
    const std::string unknown = member + "0,\"extra\":0}";
    // Valid JSON followed by spaces: only the length is wrong, by the few bytes that come before
    // the spaces. The answer is therefore 413 and not 400.
    const std::string large = member + "0}" + std::string(kLargestRequestBody, ' ');
    const struct {
      const std::string& body;
      int status;
      const char* named;
    } cases[] = {{deep, 400, "nests deeper than 32 levels"},
                 {wide, 400, "more than 4096 values and keys"},
                 {keyed, 400, "more than 64 keys"},
                 {unknown, 400, "unknown key \"extra\""},
                 {large, 413, "larger than 4194304 bytes"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(p.path) + ": " + c.named);
      const PreviewReply reply = Send("POST", p.path, c.body);
      EXPECT_EQ(reply.status, c.status);
      EXPECT_NE(json::parse(reply.body)["error"].get<std::string>().find(c.named),
                std::string::npos);
    }
  }
  // Reset goes back to the flags the API was made with, so even a valid value for them is refused
  // as an unknown key.
  const PreviewReply reset = Send("POST", "/api/reset", R"({"flags": 0})");
  EXPECT_EQ(reset.status, 400);
  EXPECT_EQ(json::parse(reset.body)["error"], "unknown key \"flags\" (this request takes nothing)");
  EXPECT_EQ(RecordText(State()), before);
}

TEST_F(PreviewApiTest, BadActionsSayWhatIsWrongAndChangeNothing) {
  struct Case {
    const char* body;
    int status;
    const char* message;
  };
  // A body that is wrong in itself or does not suit the view gets 400; a view that does not exist
  // gets 404. 4294967296 is 2^32, past the int32 maximum of 2147483647, and 1e300 is past the
  // float maximum of about 3.4e38. "get" ends a script but is not an action the API takes.
  const Case cases[] = {
      {R"({})", 400, "the body needs \"action\""},
      {R"({"action": 7})", 400, "the body needs \"action\""},
      {R"({"action": "jump"})", 400, "unknown action \"jump\""},
      {R"({"action": "get"})", 400, "unknown action \"get\""},
      {R"({"action": "type", "text": "1"})", 400, "type needs \"view\", a string"},
      {R"({"action": "type", "view": "video_width"})", 400, "type needs \"text\", a string"},
      {R"({"action": "type", "view": "video_width", "text": 640})", 400, "type needs \"text\""},
      {R"({"action": "choose", "view": "profile_popup", "index": "1"})", 400, "an integer"},
      {R"({"action": "choose", "view": "profile_popup", "index": 1.5})", 400, "an integer"},
      {R"({"action": "choose", "view": "profile_popup", "index": 4294967296})", 400, "int32 range"},
      {R"({"action": "slide", "view": "video_quality", "value": 1e300})", 400, "float range"},
      {R"({"action": "set", "view": "video_width", "key": "text"})", 400, "set needs \"value\""},
      {R"({"action": "command"})", 400, "command needs \"command\""},
      {R"({"action": "type", "view": "video_enabled", "text": "1"})", 400, "checkbox"},
      {R"({"action": "click", "view": "nope"})", 404, "no view \"nope\""},
      {R"({"action": "type", "view": "nope", "text": "1"})", 404, "no view \"nope\""},
      {R"({"action": "set", "view": "", "key": "valu", "value": "1"})", 404, "no view \"\""},
  };
  const std::string before = RecordText(State());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const PreviewReply reply = Send("POST", "/api/action", c.body);
    EXPECT_EQ(reply.status, c.status);
    const std::string error = json::parse(reply.body).value("error", "");
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  EXPECT_EQ(RecordText(State()), before);
}

TEST_F(PreviewApiTest, EachPathAnswersItsMethodOnly) {
  struct Case {
    const char* method;
    const char* path;
    int status;
  };
  // A known path with another method gets 405, an unknown one gets 404, with GET as with POST.
  // Paths match as a whole: /api/ and /api/state/x are unknown.
  const Case cases[] = {
      {"GET", "/", 200},
      {"GET", "/index.html", 200},
      {"GET", "/panel.css", 200},
      {"GET", "/panel.js", 200},
      {"POST", "/", 405},
      {"GET", "/nothing", 404},
      {"GET", "/api/state", 200},
      {"POST", "/api/state", 405},
      {"DELETE", "/api/state", 405},
      {"GET", "/api/action", 405},
      {"PUT", "/api/reset", 405},
      {"GET", "/api/nothing", 404},
      {"POST", "/api/", 404},
      {"GET", "/api/state/x", 404},
      {"GET", "/favicon.svg", 200},
      {"GET", "/api/version", 200},
      {"POST", "/api/version", 405},
      {"GET", "/api/session", 200},
      {"POST", "/api/session", 405},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    EXPECT_EQ(Send(c.method, c.path, "{}").status, c.status);
  }
  EXPECT_EQ(Send("GET", "/panel.js").contentType, "text/javascript; charset=utf-8");
  EXPECT_EQ(Send("GET", "/api/state").contentType, "application/json; charset=utf-8");
  EXPECT_EQ(Send("GET", "/favicon.svg").contentType, "image/svg+xml");
}

TEST_F(PreviewApiTest, TypingTheHeightRunsTheAspectLockAndMarksBothSizes) {
  Act({{"action", "click"}, {"view", "lock_aspect"}});
  const json state = Act({{"action", "type"}, {"view", "video_height"}, {"text", "480"}});
  // The width followed the height, 640 to 480 being 4:3. It comes back as a number, while the
  // typed height stays the string "480"; json compares the two types as unequal.
  EXPECT_EQ(Prop(state, "panel", "video_width", "text"), 640);
  EXPECT_EQ(Prop(state, "panel", "video_height", "text"), "480");
  EXPECT_TRUE(Changed(state, "movie/track[1]/@mwid"));
  EXPECT_TRUE(Changed(state, "movie/track[1]/@mhei"));
  EXPECT_FALSE(Changed(state, "movie/track[1]/@qt_lock_ar"));  // changed by the click before
  std::string marked;
  for (const json& segment : state["record"]["segments"]) {
    // Only the segments carrying a "changed" key are joined, in the order of the record. The
    // result therefore also shows that nothing beside these two attributes is marked.
    if (segment.contains("changed")) marked += segment["text"].get<std::string>() + " ";
  }
  EXPECT_EQ(marked, "mwid=\"640\" mhei=\"480\" ");
}

TEST_F(PreviewApiTest, AnActionAnswersWithWhatItsScriptActionPrints) {
  EXPECT_EQ(Act({{"action", "command"}, {"command", "cmd_qt_width"}})["output"], "false\n");
  EXPECT_EQ(Act({{"action", "command"}, {"command", "cmd_qt_kf_every"}})["output"], "true\n");
  EXPECT_EQ(State()["output"], "true\n");  // until the next POST
  EXPECT_EQ(Act({{"action", "slide"}, {"view", "video_quality"}, {"value", 0.25}})["output"], "");
  const json state =
      Act({{"action", "set"}, {"view", "limit_dr_cb"}, {"key", "valu"}, {"value", "1"}});
  EXPECT_EQ(Prop(state, "panel", "limit_dr_cb", "valu"), 1);
}

TEST_F(PreviewApiTest, PacketizerDialogOkayStoresTheSizeAndCancelChangesNothing) {
  json state = Act({{"action", "click"}, {"view", "video_packetizer_button"}});
  ASSERT_NE(Glass(state, "dialog"), nullptr);
  EXPECT_EQ(Prop(state, "dialog", "qt_packet_size", "text"), 1438);
  // The dialog is modal: the panel's views are out of reach while it is open.
  EXPECT_EQ(Post("/api/action", {{"action", "click"}, {"view", "lock_aspect"}}).status, 404);

  Act({{"action", "type"}, {"view", "qt_packet_size"}, {"text", "1500"}});
  state = Act({{"action", "click"}, {"view", "okay_button"}});
  EXPECT_EQ(Glass(state, "dialog"), nullptr);
  EXPECT_NE(RecordText(state).find("qt_max_packet_size=\"1500\""), std::string::npos);
  EXPECT_TRUE(Changed(state, "movie/track[1]/@qt_max_packet_size"));

  const std::string before = RecordText(state);
  Act({{"action", "click"}, {"view", "video_packetizer_button"}});
  Act({{"action", "type"}, {"view", "qt_packet_size"}, {"text", "999"}});
  state = Act({{"action", "click"}, {"view", "cancel_button"}});
  EXPECT_EQ(Glass(state, "dialog"), nullptr);
  EXPECT_NE(Glass(state, "panel"), nullptr);
  EXPECT_EQ(RecordText(state), before);
  // The list compares with the answer to the typing just before. Empty means that 999 had not
  // reached the record while the dialog was open, either.
  EXPECT_TRUE(state["record"]["changed"].empty());
}

TEST_F(PreviewApiTest, LoadRefusesBadTextAndAppliesAGoodRecord) {
  const std::string before = RecordText(State());
  for (const json& body :
       {json{{"text", "<movie"}}, json{{"text", ""}}, json{{"text", 5}}, json::object()}) {
    SCOPED_TRACE(body.dump());
    EXPECT_EQ(Post("/api/load", body).status, 400);
  }
  EXPECT_EQ(
      json::parse(Post("/api/load", {{"text", "<movie"}}).body)["error"],
      "the text is not a well-formed record: line 1, column 6: Error parsing start element tag");
  EXPECT_EQ(RecordText(State()), before);

  const json state = json::parse(
      Post("/api/load",
           {{"text", R"(<movie><track type="'vido'" mena="true" mwid="640"/></movie>)"}})
          .body);
  EXPECT_EQ(Prop(state, "panel", "video_width", "text"), 640);
  EXPECT_TRUE(Changed(state, "movie/track[1]/@mwid"));
  // Without an audio track the audio switch is off; the video track's packetizer is gone.
  EXPECT_EQ(Prop(state, "panel", "audio_enabled", "valu"), 0);
  const json& removed = state["record"]["removed"];
  EXPECT_NE(std::find(removed.begin(), removed.end(), "movie/track[1]/@qt_packetizer_4cc"),
            removed.end())
      << removed.dump();
}

TEST_F(PreviewApiTest, OnceStoppedALoadChangesNothingAndOtherRequestsStillAnswer) {
  const std::string before = RecordText(State());
  api_->StopLoading();
  // The same record loads without trouble in another test, so the 503 comes from StopLoading
  // alone.
  const PreviewReply load = Post(
      "/api/load", {{"text", R"(<movie><track type="'vido'" mena="true" mwid="640"/></movie>)"}});
  EXPECT_EQ(load.status, 503);
  EXPECT_EQ(json::parse(load.body)["error"], "the server is stopping: the record was not loaded");
  EXPECT_EQ(RecordText(State()), before);
  // A refusal still comes first.
  EXPECT_EQ(Post("/api/load", {{"text", "<movie"}}).status, 400);
}

TEST_F(PreviewApiTest, TheGuardAloneJudgesTheHeadersAsHandleDoes) {
  const struct {
    const char* label;
    PreviewRequest request;
    int status;  // 0: passes
  } cases[] = {
      {"the page", {"GET", "/", kHost, "", "", "ignored"}, 0},
      {"the API with the token", {"POST", "/api/load", kHost, "", kToken, ""}, 0},
      {"the API without it", {"POST", "/api/load", kHost, "", "", ""}, 403},
      {"a wrong token", {"POST", "/api/load", kHost, "", "0123", ""}, 403},
      {"a foreign host", {"GET", "/", "evil.example:8765", "", kToken, ""}, 403},
      {"a foreign origin", {"GET", "/api/state", kHost, "http://evil.example", kToken, ""}, 403},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // No value means that the guard lets the request pass. The body plays no part: "ignored" is
    // not JSON, and the first case still passes.
    const std::optional<PreviewReply> refusal = api_->RefusalByGuard(c.request);
    EXPECT_EQ(refusal ? refusal->status : 0, c.status);
    if (refusal) {
      // Handle has to give the same answer as the guard alone, so a caller may refuse on the
      // headers before it has the body. Only refused requests are sent on, because one that passes
      // would be answered by the API behind the guard.
      EXPECT_EQ(api_->Handle(c.request).body, refusal->body);
    }
  }
}

TEST_F(PreviewApiTest, CreateKeepsWhatThePanelShowsAndResetGoesBackToTheStart) {
  // Negative, a string, a fraction, one past the uint32 maximum of 4294967295, and no flags at
  // all.
  for (const json& body : {json{{"flags", -1}}, json{{"flags", "8"}}, json{{"flags", 1.5}},
                           json{{"flags", 4294967296}}, json::object()}) {
    SCOPED_TRACE(body.dump());
    EXPECT_EQ(Post("/api/create", body).status, 400);
  }
  Act({{"action", "type"}, {"view", "video_width"}, {"text", "1000"}});
  json state = json::parse(Post("/api/create", {{"flags", kExportFlagAspectMode2}}).body);
  EXPECT_EQ(state["flags"], kExportFlagAspectMode2);
  EXPECT_EQ(Prop(state, "panel", "video_width", "text"), 1000);
  // Packetizer mode 1: the packetizer controls are gone.
  EXPECT_TRUE(Prop(state, "panel", "video_packetizer_button", "titl").is_null());

  state = json::parse(Post("/api/reset", json::object()).body);
  EXPECT_EQ(state["flags"], kExportFlagPacketizerMode2);
  EXPECT_EQ(Prop(state, "panel", "video_width", "text"), 1280);
  EXPECT_FALSE(Prop(state, "panel", "video_packetizer_button", "titl").is_null());
}

TEST_F(PreviewApiTest, AClosedPanelLeavesNoGlassUntilItIsMadeAgain) {
  json state = Act({{"action", "click"}, {"view", "cancel_button"}});
  EXPECT_TRUE(state["glasses"].empty());
  EXPECT_EQ(state["record"]["status"], kExportNoPanel);
  EXPECT_EQ(Post("/api/action", {{"action", "click"}, {"view", "lock_aspect"}}).status, 404);
  state = json::parse(Post("/api/create", {{"flags", 0}}).body);
  EXPECT_EQ(Prop(state, "panel", "video_width", "text"), 1280);
  // Everything counts as changed after a state without a record.
  EXPECT_TRUE(Changed(state, "movie/@format"));
}

// Recorded onto a script whose last line lacks its break, a session of loads (the same
// record three times) and actions reads back as one action a line; a typed text the script
// reader would refuse is refused and not recorded; the loads share one settings file; the
// script ends with get once the recording is finished, and nothing is written after.
TEST_F(PreviewApiTest, ARecordedSessionReadsBackLineByLine) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("preview_record_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // A folder left by an earlier run would bring files along and upset the count of two below.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path script = folder / "session.txt";
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // RecordScriptTo opens it. If the recorder did not add the missing break, the first line would
  // read back as "click lock_aspectapply session-1.xml".
  std::ofstream(script, std::ios::binary) << "click lock_aspect";
  std::ostringstream warnings;
  std::string error;
  ASSERT_TRUE(api_->RecordScriptTo(script.string(), warnings, &error)) << error;

  const json load = {{"text", R"(<movie><track type="'vido'" mena="true" mwid="640"/></movie>)"}};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Post("/api/load", load).status, 200);
  Act({{"action", "click"}, {"view", "lock_aspect"}});
  const json tooLong = {
      {"action", "type"}, {"view", "video_width"}, {"text", std::string(70000, '7')}};
  EXPECT_EQ(Post("/api/action", tooLong).status, 400);

  api_->FinishRecording();
  Act({{"action", "click"}, {"view", "lock_aspect"}});  // no longer recorded

  std::ifstream in(script, std::ios::binary);
  ScriptReader reader(in);
  std::vector<std::string> lines;
  std::string line;
  ScriptReader::Result result;
  // Stops at the end as well as at an error, so the result is kept and checked after the loop.
  // Without that check a script broken off in the middle would only show as missing lines.
  while ((result = reader.Next(&line, &error)) == ScriptReader::Result::kLine) {
    EXPECT_TRUE(ParseActionLine(line).action.has_value()) << line;
    lines.push_back(line);
  }
  EXPECT_EQ(result, ScriptReader::Result::kEnd) << error;
  EXPECT_EQ(lines, (std::vector<std::string>{"click lock_aspect", "apply session-1.xml",
                                             "apply session-1.xml", "apply session-1.xml",
                                             "click lock_aspect", "get"}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            2);
  EXPECT_EQ(warnings.str(), "");
  std::filesystem::remove_all(folder);
}

// What `ferrule-host --settings settings.xml session.txt` prints for the session that
// /api/session gives: the script run on a new session of the plug-in.
std::string ReplayedSession(const json& downloaded) {
  std::string error;
  std::unique_ptr<Session> session = Session::Open(FERRULE_PLUGIN_DIR, &error);
  EXPECT_NE(session, nullptr) << error;
  if (session == nullptr) return "";
  zRecord settings;
  EXPECT_TRUE(ReadRecordText(downloaded["settings"].get<std::string>(), settings, &error)) << error;
  // The settings go in before the panel is made. The downloaded script carries no record of its
  // own, so the replay depends on them.
  session->SetHostSettings(settings);
  std::ostringstream out;
  ScriptRunner runner(*session, out, "", 0);
  // The flags 0 do not last: the downloaded script has a create line of its own, such as "create
  // 0x4", which makes the panel again with the session's flags.
  runner.CreatePanel(0);
  std::istringstream text(downloaded["script"].get<std::string>());
  ScriptReader script(text);
  const std::optional<ScriptError> failed = runner.Run(script);
  // The text after << is evaluated only when the check fails, which is just when `failed` has a
  // value to read.
  EXPECT_FALSE(failed.has_value()) << failed->line << ": " << failed->message;
  // All that the script printed. It equals the record text when only the closing get prints; a
  // command line in the session would put its "true" or "false" before it.
  return out.str();
}

// A page that comes (or comes back) while the dialog is open gets the whole session, and
// the session downloaded then, or once the dialog is okayed, replays to the record shown.
TEST_F(PreviewApiTest, TheSessionIsTheServersAndReplaysToTheRecordShown) {
  Act({{"action", "click"}, {"view", "video_packetizer_button"}});
  Act({{"action", "type"}, {"view", "qt_packet_size"}, {"text", "1200"}});
  json state = State();
  ASSERT_NE(Glass(state, "dialog"), nullptr);
  EXPECT_EQ(state["session"],
            json({{"flags", kExportFlagPacketizerMode2},
                  {"lines", {"click video_packetizer_button", "type qt_packet_size 1200"}},
                  {"settings", true}}));
  json downloaded = json::parse(Send("GET", "/api/session").body);
  // The flags of the session turn into the create line, 4 as 0x4, and a get is put at the end, so
  // that a replay prints the record.
  EXPECT_EQ(downloaded["script"],
            "# ferrule-host --settings settings.xml session.txt\ncreate 0x4\n"
            "click video_packetizer_button\ntype qt_packet_size 1200\nget\n");
  EXPECT_EQ(ReplayedSession(downloaded), RecordText(state));

  state = Act({{"action", "click"}, {"view", "okay_button"}});
  ASSERT_NE(RecordText(state).find("qt_max_packet_size=\"1200\""), std::string::npos);
  EXPECT_EQ(ReplayedSession(json::parse(Send("GET", "/api/session").body)), RecordText(state));
}

// Create, load and reset each begin a session from the record then shown; a refused request
// leaves the session as it was.
TEST_F(PreviewApiTest, MakingLoadingAndResettingBeginANewSession) {
  const json load = {{"text", R"(<movie><track type="'vido'" mena="true" mwid="640"/></movie>)"}};
  // Order matters: the API is the same throughout, so the load keeps the flags that the create
  // before it set, and the reset brings back those of the start.
  const struct {
    const char* path;
    json body;
    uint32_t flags;
  } cases[] = {
      {"/api/create", {{"flags", kExportFlagAspectMode2}}, kExportFlagAspectMode2},
      {"/api/load", load, kExportFlagAspectMode2},
      {"/api/reset", json::object(), kExportFlagPacketizerMode2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Act({{"action", "click"}, {"view", "lock_aspect"}});
    // Refused by all three: the value has the wrong type for create, and load and reset do not
    // take the key.
    EXPECT_EQ(Post(c.path, {{"flags", "x"}}).status, 400);
    EXPECT_EQ(State()["session"]["lines"], json({"click lock_aspect"}));
    const json state = json::parse(Post(c.path, c.body).body);
    EXPECT_EQ(state["session"]["lines"], json::array());
    EXPECT_EQ(state["session"]["flags"], c.flags);
    const json downloaded = json::parse(Send("GET", "/api/session").body);
    EXPECT_EQ(downloaded["settings"], RecordText(state));
    EXPECT_EQ(ReplayedSession(downloaded), RecordText(state));
  }
}

// A session begun by a load under the open dialog could not be replayed: the load is refused.
TEST_F(PreviewApiTest, ALoadWhileTheDialogIsOpenIsRefusedAndChangesNothing) {
  Act({{"action", "click"}, {"view", "video_packetizer_button"}});
  // The whole state and not just the record text, so that the session's lines, the output and the
  // version are covered as well.
  const json before = State();
  const PreviewReply reply = Post(
      "/api/load", {{"text", R"(<movie><track type="'vido'" mena="true" mwid="640"/></movie>)"}});
  EXPECT_EQ(reply.status, 409);
  EXPECT_EQ(json::parse(reply.body)["error"],
            "close the plug-in's dialog first: the record was not loaded");
  EXPECT_EQ(State(), before);
}

// Every POST that changed something counts once; a refused one does not.
TEST_F(PreviewApiTest, TheVersionCountsTheChanges) {
  const auto version = [this] { return json::parse(Send("GET", "/api/version").body)["version"]; };
  EXPECT_EQ(version(), 0);
  EXPECT_EQ(State()["version"], 0);
  EXPECT_EQ(Act({{"action", "click"}, {"view", "lock_aspect"}})["version"], 1);
  EXPECT_EQ(Post("/api/action", {{"action", "click"}, {"view", "no_such_view"}}).status, 404);
  EXPECT_EQ(Post("/api/load", {{"text", "<movie"}}).status, 400);
  EXPECT_EQ(Send("POST", "/api/action", "{}", "wrong").status, 403);
  EXPECT_EQ(version(), 1);
  EXPECT_EQ(json::parse(Post("/api/reset", json::object()).body)["version"], 2);
  EXPECT_EQ(version(), 2);
  EXPECT_EQ(State()["version"], 2);
}

TEST_F(PreviewApiTest, ConcurrentRequestsAreHandledOneAtATime) {
  // Every request is answered, and the hundred toggles leave the check box as it was.
  constexpr int kThreads = 4;
  constexpr int kClicksEach = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this] {
      for (int i = 0; i < kClicksEach; ++i) {
        const PreviewReply reply =
            Post("/api/action", {{"action", "click"}, {"view", "kf_every_cb"}});
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(Send("GET", "/api/state").status, 200);
      }
    });
  }
  // Joined before the last look; without this the state could be read between two clicks, and
  // destroying a running thread ends the program.
  for (std::thread& thread : threads) thread.join();
  // An odd number of lost clicks would leave 0 here, while an even number would not show.
  EXPECT_EQ(Prop(State(), "panel", "kf_every_cb", "valu"), 1);
}

}  // namespace
}  // namespace ferrule_host
