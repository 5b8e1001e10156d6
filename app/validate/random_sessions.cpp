#include "validate/random_sessions.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "loom/glass_locks.h"
#include "loom/view.h"
#include "script/script_action.h"
#include "script/script_runner.h"
#include "sdk/export_gui.h"
#include "session/record_file.h"
#include "session/session.h"
#include "sill/change_mode.h"
#include "sill/record_text.h"
#include "text/discard_sink.h"
#include "validate/call_trail.h"
#include "validate/panel_record_rule.h"
#include "validate/scratch_folder.h"

namespace ferrule_host {

namespace {

constexpr int kActionsPerSession = 40;

const char* const kTexts[] = {"",           "0",           "1",    "-1",         "2",
                              "640",        "481",         "1920", "2147483647", "-2147483648",
                              "2147483648", "99999999999", "abc",  "29.97",      "1e30",
                              "nan",        " 12",         "0x10", "'main'"};
const char* const kFloats[] = {"0",    "0.5",   "1",   "-1",  "0.9999", "2",
                               "1e30", "-1e30", "nan", "inf", "-inf",   "3.4e38"};
const char* const kIndices[] = {"-1", "0",  "1",  "2",  "3",          "9",
                                "13", "14", "15", "20", "2147483647", "-2147483648"};
const char* const kKeys[] = {"valu", "sele", "text", "titl", "cmd.",
                             "fps",  "rate", "mtbr", "dim.", "group"};
const char* const kLiterals[] = {
    "0",   "1",    "2",      "-1",     "true",       "false",      "0.5",  "nan",
    "inf", "1e30", "'main'", "'rgb '", "2147483647", "4294967295", "text", "cmd_cancel"};
const char* const kCommands[] = {"cmd_qt_limit_dr",      "cmd_audio_packetizer",
                                 "cmd_video_packetizer", "cmd_qt_kf_every",
                                 "cmd_qt_width",         "cmd_qt_height",
                                 "cmd_qt_audio_enabled", "cmd_qt_video_enabled",
                                 "cmd_cancel",           "cmd_okay",
                                 "CMD_CANCEL",           "Cmd_Okay",
                                 "cmd_unknown"};
const char* const kFlags[] = {"0", "4", "8", "0xC", "0xFFFFFFFF", "3"};

const char* const kRecordKeys[] = {"mena",
                                   "mcon",
                                   "mwid",
                                   "mhei",
                                   "mfps",
                                   "mpro",
                                   "qt_quality",
                                   "qt_lock_ar",
                                   "qt_kfe_enabled",
                                   "qt_kfe",
                                   "qt_ldr_enabled",
                                   "qt_limitdr",
                                   "qt_hard_limit",
                                   "qt_packetizer_4cc",
                                   "qt_max_packet_size",
                                   "qt_specific",
                                   "mbps",
                                   "mcha",
                                   "msmr",
                                   "mtbr",
                                   "tmsc",
                                   "momp"};
const char* const kRecordValues[] = {"0",
                                     "1",
                                     "-1",
                                     "true",
                                     "false",
                                     "nan",
                                     "inf",
                                     "-inf",
                                     "1e30",
                                     "2147483647",
                                     "-2147483648",
                                     "4294967295",
                                     "29.97",
                                     "15.0",
                                     "8",
                                     "16",
                                     "2",
                                     "128",
                                     "320",
                                     "'main'",
                                     "'high'",
                                     "'xxxx'",
                                     "None",
                                     "H.264",
                                     "MPEG 4 Low Complexity AAC",
                                     "abc",
                                     ""};
const char* const kTrackTypes[] = {"'vido'", "'audo'", "'vido'", "'audo'", "'text'", ""};

// How often each action comes, out of the sum.
const struct {
  ActionKind action;
  uint32_t weight;
} kMoves[] = {{ActionKind::kType, 18},  {ActionKind::kChoose, 12}, {ActionKind::kSlide, 6},
              {ActionKind::kClick, 22}, {ActionKind::kSet, 8},     {ActionKind::kCommand, 10},
              {ActionKind::kApply, 7},  {ActionKind::kGet, 6},     {ActionKind::kShow, 3},
              {ActionKind::kClose, 2},  {ActionKind::kCreate, 6}};

// The names of the views of `glass` of one of `kinds` (every kind when empty).
std::vector<std::string> ViewNames(eGlass* glass, std::initializer_list<eViewKind> kinds) {
  std::vector<std::string> names;
  if (glass == nullptr) return names;
  ScopedReadLock lock(*glass);
  std::vector<zRecord*> pending;
  if (glass->RootView() != nullptr) pending.push_back(glass->RootView());
  while (!pending.empty()) {
    auto* view = dynamic_cast<eView*>(pending.back());
    pending.pop_back();
    if (view == nullptr) continue;
    bool wanted = kinds.size() == 0;
    for (eViewKind kind : kinds) wanted = wanted || view->Kind() == kind;
    if (wanted && view->Name()[0] != '\0') names.push_back(view->Name());
    for (zRecord* child = view->FirstChild(); child != nullptr; child = child->NextSibling()) {
      pending.push_back(child);
    }
  }
  return names;
}

// A user who does random things to the session's active glass, as script lines.
class RandomUser {
 public:
  RandomUser(uint32_t seed, const ScratchFolder& records, const PanelRecordRule& rule)
      : random_(seed), records_(records), rule_(rule) {}

  // The first lines: a record for the host (pushed in before there is a panel), then the
  // panel made with it.
  std::string OpeningLine(int step) {
    return step == 0 ? Apply() : std::string("create ") + Pick(kFlags);
  }
  // The next line; a record that it applies is written to the record folder first.
  std::string NextLine(const Session& session);
  // The record text of the last apply line, for the printed script and the packetizer check.
  const std::string& AppliedText() const { return applied_text_; }

 private:
  uint32_t Below(uint32_t n) { return uint32_t(random_() % n); }
  template <size_t N>
  const char* Pick(const char* const (&items)[N]) {
    return items[Below(N)];
  }
  ActionKind PickAction();
  std::string View(const Session& session, std::initializer_list<eViewKind> kinds);
  std::string Command(const Session& session);
  std::string Apply();
  std::string RecordText();
  std::string MovieText();
  std::string FreshKeysText();

  std::mt19937 random_;
  const ScratchFolder& records_;
  const PanelRecordRule& rule_;
  int record_count_ = 0;
  std::string applied_text_;
};

ActionKind RandomUser::PickAction() {
  uint32_t total = 0;
  for (const auto& entry : kMoves) total += entry.weight;
  uint32_t roll = Below(total);
  for (const auto& entry : kMoves) {
    if (roll < entry.weight) return entry.action;
    roll -= entry.weight;
  }
  return ActionKind::kGet;
}

// A view of the active glass of one of `kinds`; now and then one that is not there.
std::string RandomUser::View(const Session& session, std::initializer_list<eViewKind> kinds) {
  const std::vector<std::string> names = ViewNames(session.ActiveGlass(), kinds);
  if (names.empty() || Below(20) == 0) return "no_such_view";
  return names[Below(uint32_t(names.size()))];
}

// A command that a control of the active glass sends, or one of the table.
std::string RandomUser::Command(const Session& session) {
  if (Below(2) == 0) return Pick(kCommands);
  std::vector<std::string> commands;
  eGlass* glass = session.ActiveGlass();
  for (const std::string& name : ViewNames(glass, {})) {
    ScopedReadLock lock(*glass);
    const char* command = glass->ViewFindByName(name.c_str())->AsCString("cmd.", "", nullptr);
    if (command[0] != '\0') commands.push_back(command);
  }
  return commands.empty() ? Pick(kCommands) : commands[Below(uint32_t(commands.size()))];
}

std::string RandomUser::RecordText() {
  return rule_.IsFerrulePanel() ? MovieText() : FreshKeysText();
}

// A record of the ferrule panel: a movie with tracks of random types and keys.
std::string RandomUser::MovieText() {
  std::string text = "<movie format=\"QuickTime\">";
  // Half the records hold a video and an audio track first, so that dialogs can open.
  const bool bothTracks = Below(2) == 0;
  for (uint32_t track = 0, count = Below(4) + (bothTracks ? 2 : 0); track < count; ++track) {
    text += "<track";
    const char* type = bothTracks && track < 2 ? kTrackTypes[track] : Pick(kTrackTypes);
    if (type[0] != '\0') text += std::string(" type=\"") + type + "\"";
    // Each key at most once: a repeated attribute is not XML.
    const uint32_t first = Below(uint32_t(std::size(kRecordKeys)));
    for (uint32_t i = 0, keys = Below(10); i < keys; ++i) {
      const char* key = kRecordKeys[(first + i * 7) % std::size(kRecordKeys)];
      text += std::string(" ") + key + "=\"" + Pick(kRecordValues) + "\"";
    }
    text += "/>";
  }
  return text + "</movie>";
}

// A record of the fresh panel's tag holding some of its keys with random values, in the text
// form (which escapes what a tag or key holds), without its last line break.
std::string RandomUser::FreshKeysText() {
  const zRecord& fresh = rule_.Fresh();
  zRecord record;
  record.SetTag(fresh.Tag());
  for (size_t i = 0; i < fresh.VariableCount(); ++i) {
    if (Below(3) != 0) record.SetCString(fresh.VariableName(i), Pick(kRecordValues), kChangeSilent);
  }
  std::string text = zRecordText::Write(record).CString();
  text.pop_back();
  return text;
}

std::string RandomUser::Apply() {
  const std::string name = "r" + std::to_string(record_count_++) + ".xml";
  applied_text_ = RecordText();
  records_.Write(name, applied_text_);
  return "apply " + name;
}

std::string RandomUser::NextLine(const Session& session) {
  using K = eViewKind;
  // A user without a panel soon makes a new one.
  if (session.ActiveGlass() == nullptr && Below(2) == 0) return OpeningLine(1);
  switch (PickAction()) {
    case ActionKind::kType:
      return "type " + View(session, {K::kTextField}) + " " + Pick(kTexts);
    case ActionKind::kChoose:
      return "choose " + View(session, {K::kPopup, K::kCombo}) + " " + Pick(kIndices);
    case ActionKind::kSlide:
      return "slide " + View(session, {K::kSlider}) + " " + Pick(kFloats);
    case ActionKind::kClick:
      return "click " + View(session, {K::kCheckBox, K::kRadioButton, K::kButton});
    case ActionKind::kSet:
      return "set " + View(session, {}) + " " + Pick(kKeys) + " " + Pick(kLiterals);
    case ActionKind::kCommand:
      return "command " + Command(session);
    case ActionKind::kApply:
      return Apply();
    case ActionKind::kShow:
      return "show " + View(session, {});
    case ActionKind::kClose:
      return "close";
    case ActionKind::kCreate:
      return std::string("create ") + Pick(kFlags);
    case ActionKind::kViews:
      return "views";
    case ActionKind::kGet:
      break;
  }
  return "get";
}

// What is wrong with what the host reads back now; `applied` is the record pushed in by the
// action just run, if any.
std::string ReadBackProblem(Session& session, const PanelRecordRule& rule, const zRecord* applied) {
  zRecord settings;
  const long status = session.GetSettings(settings);
  if (session.Panel() == nullptr) {
    return status == kExportNoPanel
               ? ""
               : "without a panel GetSettings gives " + std::to_string(status) + ", not -3032";
  }
  if (status != kExportOk) return "GetSettings gives status " + std::to_string(status);
  std::string problem = rule.Problem(settings);
  if (problem.empty() && applied != nullptr) problem = rule.CarriedKeysProblem(*applied, settings);
  return problem;
}

// What goes wrong in the session of `seed`, or ""; the lines run so far go to `script`, and
// the number of records read back from a panel is added to `readBacks`.
std::string SessionProblem(const ValidateContext& context, const PanelRecordRule& rule,
                           uint32_t seed, std::string* script, uint32_t* readBacks) {
  ScratchFolder records;
  std::string error;
  NoteCall("a session opened: the plug-in loaded, sparPlugin_Startup, its export-GUI part");
  std::unique_ptr<Session> session = Session::Open(context.pluginDir, &error);
  NoteReturn(session != nullptr ? "done" : error);
  if (session == nullptr) return "the plug-in cannot be loaded: " + error;
  DiscardSink discard;
  ScriptRunner runner(*session, discard, records.Path(), 0);
  RandomUser user(seed, records, rule);
  for (int step = 0; step < kActionsPerSession; ++step) {
    const std::string line = step < 2 ? user.OpeningLine(step) : user.NextLine(*session);
    const bool applies = line.compare(0, 6, "apply ") == 0;
    if (applies) *script += "    # " + line.substr(6) + ": " + user.AppliedText() + "\n";
    *script += "    " + line + "\n";
    // A refused line (a view that is not there, a value out of range) is the user's mistake.
    NoteCall("the script line \"" + line + "\"");
    const bool refused = !runner.RunLine(line).empty();
    NoteReturn(refused ? "refused" : "done");
    zRecord applied;
    const bool checkApplied =
        applies && !refused && ReadRecordText(user.AppliedText(), applied, nullptr);
    const std::string problem = ReadBackProblem(*session, rule, checkApplied ? &applied : nullptr);
    if (!problem.empty()) return "after \"" + line + "\": " + problem;
    if (session->Panel() != nullptr) ++*readBacks;
  }
  return "";
}

}  // namespace

CheckResult CheckRandomSessions(const ValidateContext& context) {
  if (context.iterations == 0) return Skip("--iterations 0 asks for no random session");
  const PanelRecordRule rule = LearnRuleOf(context.pluginDir);
  uint32_t readBacks = 0;
  for (uint32_t i = 0; i < context.iterations; ++i) {
    const uint32_t seed = context.seed + i;
    std::string script;
    const std::string problem = SessionProblem(context, rule, seed, &script, &readBacks);
    if (!problem.empty()) {
      return Fail("session " + std::to_string(i) + " (--seed " + std::to_string(seed) +
                  " --iterations 1) " + problem +
                  (script.empty() ? "" : "; the session as a script:\n" + script));
    }
  }
  if (readBacks == 0) {
    return Fail("no session could make a panel, so none read a record back");
  }
  return Pass(std::to_string(context.iterations) + " sessions of " +
              std::to_string(kActionsPerSession) + " random actions from seed " +
              std::to_string(context.seed) + ": all " + std::to_string(readBacks) +
              " records read back from a panel are well formed" + rule.LeftOutNote());
}

}  // namespace ferrule_host
