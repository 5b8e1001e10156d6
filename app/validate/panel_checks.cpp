/*
 * Drives a plug-in's export-GUI calls in chosen orders and turns the first deviation into a
 * failing CheckResult. Each check opens a probe of its own, on the plug-in folder or on a scratch
 * copy it may alter, and starts panels from an empty movie record. Once a panel has been made, a
 * PanelRecordRule learnt from it judges the records read back later. The helpers that look for
 * problems return an empty text for success and otherwise the reason that ends up in the failure.
 * The current panel persists between calls, so the order of CreateGUI, SetPanel, SetSettings and
 * GetSettings is part of what is checked.
 */
#include "validate/panel_checks.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "loader/file_tree.h"
#include "loader/platform/file_facts.h"
#include "loom/glass_locks.h"
#include "session/record_file.h"
#include "session/user_edits.h"
#include "sill/fourcc.h"
#include "sill/record_text.h"
#include "sill/zxml.h"
#include "validate/call_trail.h"
#include "validate/export_probe.h"
#include "validate/panel_record_rule.h"
#include "validate/scratch_folder.h"

namespace ferrule_host {

namespace {

constexpr const char* kPanelDescription = "ferrule.xml";

struct ModeCase {
  uint32_t flags;
  bool packetizerControls;  // "qt_video_packetizer" stays
  int32_t lockedHeight;     // the height that a width of 1920 gives with the aspect lock on
};

// 0x4 keeps the packetizer controls and 0x8 changes the locked ratio: 1920 * 3 / 4 = 1440 without
// it, 1920 * 9 / 16 = 1080 with it; 0xC does both. The first entry must stay the first one run,
// since ModeProblem learns its rule on that entry's flags.
const ModeCase kModeCases[] = {
    {0x0, false, 1440}, {0x4, true, 1440}, {0x8, false, 1080}, {0xC, true, 1080}};

struct BrokenDescription {
  const char* what;
  // A std::string rather than a char pointer, because a text may hold NUL bytes and then needs its
  // length kept.
  std::string text;
};

// Exactly one level more than zXML::kMaxDepth, with every group closed again, so that the depth is
// the only thing wrong with the text.
std::string DeepDescription() {
  std::string text;
  for (int i = 0; i < zXML::kMaxDepth + 1; ++i) text += "<group>";
  for (int i = 0; i < zXML::kMaxDepth + 1; ++i) text += "</group>";
  return text;
}

// The binary text is built with an explicit length: it begins with a NUL byte, and without the
// length it would come out empty and repeat the first case.
const BrokenDescription kBrokenDescriptions[] = {
    {"empty", ""},
    {"truncated", "<window name=\"w\"><checkbox name=\"video_enabled\""},
    {"binary", std::string("\0\xff\xfe<\x01window\x9c", 10)},
    {"of an unknown element kind", "<settings><track type=\"'vido'\"/></settings>"},
    {"with a control without a name", "<window name=\"w\"><checkbox/></window>"},
    {"with a DTD", "<!DOCTYPE window [<!ENTITY e \"x\">]><window name=\"&e;\"/>"},
    {"nested too deep", DeepDescription()},
};

struct SampleText {
  const char* what;
  // Decides in SettleProblem whether the second round must already equal the first, or only the
  // third the second.
  bool showable;  // every value is one that a control offers
  const char* text;
};

// The samples marked false mix words where numbers belong (mwid "wide"), and numbers at or past
// the 32-bit range: 2147483647 is the largest int32_t, while 4294967295 no longer fits one. The
// panel may replace such values, but has to settle on what it replaced them with.
const SampleText kMovieSamples[] = {
    {"a movie without tracks", true, "<movie/>"},
    {"a full movie", true,
     "<movie format=\"QuickTime\"><track type=\"'vido'\" mena=\"true\" mcon=\"H.264\" "
     "mwid=\"1280\" mhei=\"720\" mfps=\"29.97\" qt_quality=\"768\" mpro=\"'high'\" "
     "qt_kfe_enabled=\"true\" qt_kfe=\"60\" qt_packetizer_4cc=\"'avc1'\" "
     "qt_max_packet_size=\"1438\"/><track type=\"'audo'\" mena=\"true\" "
     "mcon=\"MPEG 4 Low Complexity AAC\" mbps=\"16\" mcha=\"2\" mtbr=\"160\"/></movie>"},
    {"a video track alone", true,
     "<movie><track type=\"'vido'\" mena=\"true\" mwid=\"640\" mhei=\"480\"/></movie>"},
    {"an audio track alone", true,
     "<movie><track type=\"'audo'\" mena=\"true\" mcha=\"1\" mtbr=\"64\" "
     "qt_max_packet_size=\"0\"/></movie>"},
    {"values no control offers", false,
     "<movie><record type=\"'text'\"/><track type=\"'vido'\" mfps=\"nan\" mpro=\"'xxxx'\" "
     "qt_quality=\"1073741825\" mwid=\"wide\" qt_specific=\"host\"/><track type=\"'audo'\" "
     "mcha=\"6\" mbps=\"24\" mtbr=\"100\"/></movie>"},
    {"values at the limits", false,
     "<movie><track type=\"'vido'\" mwid=\"2147483647\" mhei=\"-2147483648\" mfps=\"1e30\" "
     "qt_quality=\"-2147483648\" qt_kfe=\"-1\" qt_limitdr=\"2147483647\"/><track "
     "type=\"'audo'\" mtbr=\"4294967295\" mcha=\"-1\" qt_packetizer_4cc=\"-2147483648\"/></movie>"},
};

// Takes the lowest digit first and inserts each one at the front, without leading zeros: 12 gives
// "0xC". The loop tests at its end so that 0 still yields one digit, "0x0".
std::string Hex(uint32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value != 0);
  return "0x" + text;
}

zRecord EmptyMovie() {
  zRecord movie;
  zXML::SetTag(movie, "movie");
  return movie;
}

// Records are compared through this text form throughout, so two records count as equal when they
// are written alike.
std::string Text(const zRecord& record) {
  return zRecordText::Write(record).CString();
}

// A probe on `folder`, or null and the reason as a failure in `failure`.
std::unique_ptr<ExportProbe> OpenProbe(const std::string& folder, CheckResult* failure) {
  std::string reason;
  std::unique_ptr<ExportProbe> probe = ExportProbe::Open(folder, &reason);
  // `failure` is written on this path alone; callers test the returned pointer and return
  // `failure` only when it is null.
  if (probe == nullptr) *failure = Fail(reason);
  return probe;
}

// What is wrong with the record the current panel reads back.
std::string ReadBackProblem(ExportProbe& probe, const PanelRecordRule& rule) {
  zRecord built;
  const long status =
      TracedCall("GetSettings(record)", [&] { return probe.Gui().GetSettings(built); });
  if (status != kExportOk) return "GetSettings gives status " + std::to_string(status);
  return rule.Problem(built);
}

// A view that is not found gives -1, which equals neither expected height, so a missing field
// shows up in the caller as a wrong height and needs no error path of its own.
int32_t TextOf(eGlass& panel, const char* view) {
  // Held over both the lookup and the read of the value, so the view pointer is not used outside
  // the lock.
  ScopedReadLock lock(panel);
  eView* found = panel.ViewFindByName(view);
  return found != nullptr ? found->AsInt32(FourCC("text"), -1) : -1;
}

// The ferrule panel's modes: the packetizer controls and the aspect lock.
std::string FerruleModeProblem(ExportProbe& probe, eGlass& panel, const ModeCase& mode) {
  bool kept = false;
  {
    // The lock ends with this block, before Click and TypeText work on the same panel.
    ScopedReadLock lock(panel);
    kept = panel.ViewFindByName("qt_video_packetizer") != nullptr;
  }
  if (kept != mode.packetizerControls) {
    return kept ? "the packetizer controls stay" : "the packetizer controls are gone";
  }
  // The aspect lock is clicked before the width is typed, because the height is expected to follow
  // from the typing. This counts on a newly made panel, which ModeProblem creates for each mode.
  EditResult edit = Click(panel, "lock_aspect");
  if (edit.ok()) edit = TypeText(panel, "video_width", "1920");
  if (!edit.ok()) return edit.error;
  const int32_t height = TextOf(panel, "video_height");
  if (height != mode.lockedHeight) {
    return "a width of 1920 with the aspect lock gives the height " + std::to_string(height) +
           ", not " + std::to_string(mode.lockedHeight);
  }
  // The edits must also leave a panel whose record still reads back well formed.
  return ReadBackProblem(probe, PanelRecordRule());
}

// CreateGUI in `mode` gives status 0, a view and a panel that reads back a record as the first
// mode's panel (`rule`, learnt by the first call) does; the ferrule panel's modes besides.
std::string ModeProblem(ExportProbe& probe, const ModeCase& mode, PanelRecordRule* rule) {
  // Makes a new panel for each mode, so edits made for one mode do not carry over into the next.
  const CreateOutcome made = probe.Create(EmptyMovie(), mode.flags);
  if (made.status != kExportOk) return "CreateGUI gives status " + std::to_string(made.status);
  if (made.view == nullptr || made.panel == nullptr) return "CreateGUI gives no view or no panel";
  std::string problem;
  // Only the first mode learns the rule, and LearnRule reads the panel back itself; the later
  // modes are measured against that rule. The caller therefore has to pass the same `rule` object
  // each time and start with the first entry.
  if (mode.flags == kModeCases[0].flags) {
    *rule = LearnRule(probe, made.panel, &problem);
  } else {
    problem = ReadBackProblem(probe, *rule);
  }
  // Another plug-in's panel is done here, whether a problem was found or not; the modes below are
  // expected of the ferrule panel alone.
  if (!problem.empty() || !rule->IsFerrulePanel()) return problem;
  return FerruleModeProblem(probe, *made.panel, mode);
}

// A copy of the plug-in folder in `copy`; false and the reason in `reason` when it fails.
bool CopyPluginFolder(const std::string& from, const ScratchFolder& copy, std::string* reason) {
  if (copy.Path().empty()) {
    *reason = "no temporary folder can be made";
    return false;
  }
  if (CopyFolderInto(from, copy.Path())) return true;
  *reason = "the plug-in folder cannot be copied";
  return false;
}

// A probe on a copy of the plug-in folder made in `copy`, without its panel description when
// `withoutDescription`; null and the reason as a failure in `failure`.
std::unique_ptr<ExportProbe> OpenProbeOnCopy(const ValidateContext& context,
                                             const ScratchFolder& copy, bool withoutDescription,
                                             CheckResult* failure) {
  std::string reason;
  if (!CopyPluginFolder(context.pluginDir, copy, &reason)) {
    *failure = Fail(reason);
    return nullptr;
  }
  // Removed before the probe opens the folder, so the plug-in cannot have read the description
  // while loading.
  if (withoutDescription) RemoveFile(copy.File(kPanelDescription));
  return OpenProbe(copy.Path(), failure);
}

// What is wrong with a CreateGUI that must fail cleanly.
std::string CleanFailureProblem(const CreateOutcome& made) {
  // kExportNoGUI is the -3033 of the message. The two out-pointers follow opposite rules on
  // failure: the view must be set to null, the panel must not be touched.
  if (made.status != kExportNoGUI) {
    return "CreateGUI gives status " + std::to_string(made.status) + ", not -3033";
  }
  // viewWritten tells a null that the plug-in stored from a pointer it never wrote; the latter
  // fails too.
  if (!made.viewWritten || made.view != nullptr) return "CreateGUI does not store a null view";
  if (made.panelWritten) return "CreateGUI writes the panel out-pointer";
  return "";
}

// Rewrites the description while the probe stays open, so the plug-in has to read the file anew at
// each CreateGUI. If it kept an earlier good copy, the call would succeed and be reported as a
// status other than -3033.
std::string BrokenProblem(ExportProbe& probe, const PanelRecordRule& rule,
                          const ScratchFolder& copy, const BrokenDescription& broken) {
  if (!copy.Write(kPanelDescription, broken.text)) return "the broken file cannot be written";
  const std::string problem = CleanFailureProblem(probe.Create(EmptyMovie(), 0));
  if (!problem.empty()) return problem;
  // The failed call must not displace the panel made before it: GetSettings still has to answer
  // with a record that fits the rule.
  const std::string readBack = ReadBackProblem(probe, rule);
  return readBack.empty() ? "" : "the earlier panel: " + readBack;
}

// Expects that no panel is current; `when` only words the message. Both calls must give
// kExportNoPanel, the -3032 of the message.
std::string NoPanelProblem(ExportProbe& probe, const char* when) {
  zRecord host = EmptyMovie();
  // A key of the host's own makes it visible if GetSettings clears or refills the record before it
  // refuses.
  host.SetCString("host", "kept", kChangeOrdinary);
  const std::string before = Text(host);
  const long got = TracedCall("GetSettings(record)", [&] { return probe.Gui().GetSettings(host); });
  const long set = TracedCall("SetSettings(record)", [&] { return probe.Gui().SetSettings(host); });
  if (got != kExportNoPanel || set != kExportNoPanel) {
    return std::string(when) + ", GetSettings gives " + std::to_string(got) + " and SetSettings " +
           std::to_string(set) + ", not -3032";
  }
  if (Text(host) != before) return std::string(when) + ", GetSettings changes the host's record";
  // HasGUI must stay true without a panel: it answers for the plug-in, not for a panel being open.
  if (!probe.Gui().HasGUI()) return std::string(when) + ", HasGUI is false";
  return "";
}

// g(record), or "" and what is wrong in `problem`.
zRecord RoundTrip(ExportProbe& probe, const PanelRecordRule& rule, const zRecord& record,
                  std::string* problem) {
  zRecord built;
  const long set =
      TracedCall("SetSettings(record)", [&] { return probe.Gui().SetSettings(record); });
  // Called even when SetSettings failed, so that the message can give both statuses. The record
  // returned then means nothing; callers look at `problem` first.
  const long got =
      TracedCall("GetSettings(record)", [&] { return probe.Gui().GetSettings(built); });
  if (set != kExportOk || got != kExportOk) {
    *problem = "SetSettings gives " + std::to_string(set) + ", GetSettings " + std::to_string(got);
  } else {
    *problem = rule.Problem(built);
    // The keys carried over from the stored record are compared only once the record read back is
    // known to be well formed.
    if (problem->empty()) *problem = rule.CarriedKeysProblem(record, built);
  }
  return built;
}

// Holds its text and record itself, so the parsed movie samples and those built at run time from a
// fresh panel can go through the same loop.
struct SampleRecord {
  std::string what;
  bool showable;  // every value is one that a control offers
  zRecord record;
};

std::vector<SampleRecord> MovieSamples() {
  std::vector<SampleRecord> samples;
  for (const SampleText& sample : kMovieSamples) {
    zRecord record;
    ReadRecordText(sample.text, record, nullptr);
    samples.push_back({sample.what, sample.showable, record});
  }
  return samples;
}

// `fresh` with each value swapped for one of another type, or for the limit of its own type.
zRecord OddValues(const zRecord& fresh, bool otherTypes) {
  // The loop walks `fresh` and writes to the copy, so a changed value cannot disturb the names and
  // types still to be read. With `otherTypes` a string becomes the lowest int32_t and anything
  // else the text "nan"; without it a string becomes 4096 characters and a float infinity.
  zRecord odd = fresh;
  for (size_t i = 0; i < fresh.VariableCount(); ++i) {
    const char* key = fresh.VariableName(i);
    const zType type = fresh.VariableType(i);
    if (type == zType::kString) {
      if (otherTypes)
        odd.SetInt32(key, std::numeric_limits<int32_t>::min(), kChangeOrdinary);
      else
        odd.SetCString(key, std::string(4096, 'x').c_str(), kChangeOrdinary);
    } else if (otherTypes) {
      odd.SetCString(key, "nan", kChangeOrdinary);
    } else if (type == zType::kFloat) {
      odd.SetFloat(key, std::numeric_limits<float>::infinity(), kChangeOrdinary);
    } else {
      // Takes every type that is neither string nor float.
      odd.SetInt32(key, std::numeric_limits<int32_t>::min(), kChangeOrdinary);
    }
  }
  return odd;
}

// Records for a panel other than ferrule's, made from the one it gave when fresh.
std::vector<SampleRecord> SamplesFrom(const zRecord& fresh) {
  // The first two samples count as showable because the panel produced the first itself and the
  // second holds no value that a control could refuse; the two odd ones only have to settle.
  zRecord bare;
  zXML::SetTag(bare, fresh.Tag());
  return {{"the record of a fresh panel", true, fresh},
          {"a record of its tag without keys", true, bare},
          {"its keys with values of other types", false, OddValues(fresh, true)},
          {"its keys with values at the limits", false, OddValues(fresh, false)}};
}

// Each round feeds the record of the one before back in. A movie with mcha "6" may come back
// changed after round one, so only rounds two and three must agree; a showable sample must agree
// in all three. The sample itself is not compared with round one, since a record without keys may
// gain some.
std::string SettleProblem(ExportProbe& probe, const PanelRecordRule& rule,
                          const SampleRecord& sample) {
  std::string problem;
  const zRecord once = RoundTrip(probe, rule, sample.record, &problem);
  if (!problem.empty()) return problem;
  const zRecord twice = RoundTrip(probe, rule, once, &problem);
  if (!problem.empty()) return problem;
  const zRecord thrice = RoundTrip(probe, rule, twice, &problem);
  if (!problem.empty()) return problem;
  if (sample.showable && Text(twice) != Text(once)) return "g(g(r)) differs from g(r)";
  if (Text(thrice) != Text(twice)) return "g(g(g(r))) differs from g(g(r))";
  return "";
}

}  // namespace

// One probe and one rule serve all the modes, and the first failing mode ends the check, named by
// its flags.
CheckResult CheckCreateGuiFlags(const ValidateContext& context) {
  CheckResult failure;
  std::unique_ptr<ExportProbe> probe = OpenProbe(context.pluginDir, &failure);
  if (probe == nullptr) return failure;
  PanelRecordRule rule;
  for (const ModeCase& mode : kModeCases) {
    const std::string problem = ModeProblem(*probe, mode, &rule);
    if (!problem.empty()) return Fail("flags " + Hex(mode.flags) + ": " + problem);
  }
  if (!rule.IsFerrulePanel()) {
    return Pass("flags 0, 0x4, 0x8 and 0xC each give status 0, a view and a panel" +
                rule.LeftOutNote());
  }
  return Pass(
      "flags 0, 0x4, 0x8 and 0xC each give a view and a panel; the packetizer "
      "controls stay only with 0x4; a width of 1920 locks the height to 1440 (4:3), "
      "or with 0x8 to 1080 (16:9)");
}

CheckResult CheckMissingDescription(const ValidateContext& context) {
  // Declared before the probe and so destroyed after it, which keeps the copied folder's object
  // alive for as long as the plug-in is open on it.
  ScratchFolder copy;
  CheckResult failure;
  std::unique_ptr<ExportProbe> probe = OpenProbeOnCopy(context, copy, true, &failure);
  if (probe == nullptr) return failure;
  std::string problem = CleanFailureProblem(probe->Create(EmptyMovie(), 0));
  // Shows that the failed CreateGUI did not leave a half-made panel current.
  if (problem.empty()) problem = NoPanelProblem(*probe, "after it");
  if (!problem.empty()) return Fail(problem);
  return Pass(
      "without \"ferrule.xml\", CreateGUI gives -3033 and a null view, and no panel "
      "answers (-3032)");
}

CheckResult CheckBrokenDescription(const ValidateContext& context) {
  ScratchFolder copy;
  CheckResult failure;
  std::unique_ptr<ExportProbe> probe = OpenProbeOnCopy(context, copy, false, &failure);
  if (probe == nullptr) return failure;
  // The untouched description must work first: this shows that the copy itself is usable, so that
  // later failures come from the broken texts, and it makes the panel that has to survive them.
  const CreateOutcome made = probe->Create(EmptyMovie(), 0);
  if (made.status != kExportOk) {
    return Fail("CreateGUI with the folder's own \"ferrule.xml\" gives " +
                std::to_string(made.status));
  }
  std::string problem;
  const PanelRecordRule rule = LearnRule(*probe, made.panel, &problem);
  if (!problem.empty()) return Fail(problem);
  std::string kinds;
  for (const BrokenDescription& broken : kBrokenDescriptions) {
    problem = BrokenProblem(*probe, rule, copy, broken);
    if (!problem.empty())
      return Fail(std::string("a \"ferrule.xml\" ") + broken.what + ": " + problem);
    kinds += (kinds.empty() ? "" : ", ") + std::string(broken.what);
  }
  return Pass("a \"ferrule.xml\" " + kinds +
              ": CreateGUI gives -3033 and a null view each "
              "time, and the earlier panel still answers" +
              rule.LeftOutNote());
}

CheckResult CheckNoPanel(const ValidateContext& context) {
  CheckResult failure;
  std::unique_ptr<ExportProbe> probe = OpenProbe(context.pluginDir, &failure);
  if (probe == nullptr) return failure;
  // Has to run before the first Create on this probe, as the state without any panel cannot be had
  // again afterwards.
  std::string problem = NoPanelProblem(*probe, "before CreateGUI");
  PanelRecordRule rule;
  if (problem.empty()) {
    const CreateOutcome made = probe->Create(EmptyMovie(), 0);
    if (made.status != kExportOk) problem = "CreateGUI gives status " + std::to_string(made.status);
    // LearnRule also proves that the panel answers in between, so the -3032 that follows comes
    // from SetPanel(null) and is not the plug-in's answer to everything.
    if (problem.empty()) rule = LearnRule(*probe, made.panel, &problem);
  }
  if (problem.empty()) {
    probe->Gui().SetPanel(nullptr, nullptr);
    problem = NoPanelProblem(*probe, "after SetPanel(null)");
  }
  if (!problem.empty()) return Fail(problem);
  return Pass(
      "GetSettings and SetSettings give -3032 before CreateGUI and after "
      "SetPanel(null), and leave the host's record alone" +
      rule.LeftOutNote());
}

CheckResult CheckRoundTrips(const ValidateContext& context) {
  CheckResult failure;
  std::unique_ptr<ExportProbe> probe = OpenProbe(context.pluginDir, &failure);
  if (probe == nullptr) return failure;
  // 0xC is 0x4 and 0x8 together, so a ferrule panel keeps its packetizer controls here. All
  // samples go through this one panel in turn, and each meets the state that the one before it
  // left.
  const CreateOutcome made = probe->Create(EmptyMovie(), 0xC);
  if (made.status != kExportOk)
    return Fail("CreateGUI gives status " + std::to_string(made.status));
  std::string problem;
  const PanelRecordRule rule = LearnRule(*probe, made.panel, &problem);
  if (!problem.empty()) return Fail(problem);
  // Six movies for the ferrule panel; for another one, four records made from its own fresh
  // record, as movie keys would say nothing about it.
  const std::vector<SampleRecord> samples =
      rule.IsFerrulePanel() ? MovieSamples() : SamplesFrom(rule.Fresh());
  for (const SampleRecord& sample : samples) {
    problem = SettleProblem(*probe, rule, sample);
    if (!problem.empty()) return Fail(sample.what + ": " + problem);
  }
  const std::string settle = std::to_string(samples.size()) +
                             " records settle: at once when the controls can show them, else a "
                             "round later";
  if (!rule.IsFerrulePanel()) return Pass(settle + rule.LeftOutNote());
  return Pass(settle + "; the packetizer keys come from the stored tracks");
}

}  // namespace ferrule_host
