/*
 * Judges records read back from a panel. A panel with the view lock_aspect gets the built-in movie
 * rules; for another one, the record it gave when fresh becomes the model for tag, keys and types.
 * LearnRule makes a rule from the probe's live panel and tries it on that same fresh record, while
 * LearnRuleOf starts from a folder alone.
 */
#include "validate/panel_record_rule.h"

#include <cstring>
#include <memory>

#include "loom/glass_locks.h"
#include "session/record_file.h"
#include "sill/record_text.h"
#include "validate/built_record_check.h"
#include "validate/call_trail.h"

namespace ferrule_host {

namespace {

// The type of the variable `name` of `record`; false when it has none.
bool TypeOf(const zRecord& record, const char* name, zType* type) {
  for (size_t i = 0; i < record.VariableCount(); ++i) {
    if (std::strcmp(record.VariableName(i), name) != 0) continue;
    *type = record.VariableType(i);
    return true;
  }
  return false;
}

// Looks one way only: each key of the fresh record must be there with its type, while extra keys
// in `built` pass and values are not compared.
std::string KeysProblem(const zRecord& fresh, const zRecord& built) {
  for (size_t i = 0; i < fresh.VariableCount(); ++i) {
    const char* name = fresh.VariableName(i);
    zType type = zType::kString;
    if (!TypeOf(built, name, &type)) return std::string("the record lacks ") + name;
    if (type != fresh.VariableType(i)) {
      return std::string("the record holds ") + name + " with another type than a fresh panel's";
    }
  }
  return "";
}

// The record's text form reads back as a record of the same text form.
std::string TextFormProblem(const zRecord& built) {
  // Catches values that change or get lost when written as text and read again.
  const std::string text = zRecordText::Write(built).CString();
  zRecord read;
  std::string error;
  if (!ReadRecordText(text, read, &error)) return "the record's text form does not read: " + error;
  if (zRecordText::Write(read).CString() != text) {
    return "the record's text form reads back as another record";
  }
  return "";
}

}  // namespace

PanelRecordRule PanelRecordRule::Of(eGlass& panel, const zRecord& fresh) {
  PanelRecordRule rule;
  {
    ScopedReadLock lock(panel);
    rule.ferrule_ = panel.ViewFindByName("lock_aspect") != nullptr;
  }
  // Kept only for other panels; the ferrule rules need no model, so there the fresh record stays
  // empty.
  if (!rule.ferrule_) rule.fresh_ = fresh;
  return rule;
}

std::string PanelRecordRule::Problem(const zRecord& built) const {
  if (ferrule_) return BuiltRecordProblem(built, 0);
  if (std::strcmp(built.Tag(), fresh_.Tag()) != 0) {
    return std::string("the record is tagged \"") + built.Tag() + "\", a fresh panel's \"" +
           fresh_.Tag() + "\"";
  }
  // The text form is tried only on a record whose tag and keys already fit, so the first reason
  // found is the one reported.
  std::string problem = KeysProblem(fresh_, built);
  if (problem.empty()) problem = TextFormProblem(built);
  return problem;
}

std::string PanelRecordRule::CarriedKeysProblem(const zRecord& stored, const zRecord& built) const {
  return ferrule_ ? PacketizerKeysProblem(stored, built) : "";
}

std::string PanelRecordRule::LeftOutNote() const {
  if (ferrule_) return "";
  return std::string("; records tagged \"") + fresh_.Tag() + "\" with the " +
         std::to_string(fresh_.VariableCount()) +
         " keys of a fresh panel's record; no view lock_aspect: the ferrule panel's own checks "
         "left out";
}

// GetSettings asks the current panel, so `panel` must be the one made last. `problem` is written
// on every path and ends empty on success; read it before using the rule.
PanelRecordRule LearnRule(ExportProbe& probe, eGlass* panel, std::string* problem) {
  if (panel == nullptr) {
    *problem = "CreateGUI gives no panel";
    return {};
  }
  zRecord fresh;
  const long status =
      TracedCall("GetSettings(record)", [&] { return probe.Gui().GetSettings(fresh); });
  if (status != kExportOk) {
    *problem = "GetSettings gives status " + std::to_string(status);
    return {};
  }
  const PanelRecordRule rule = PanelRecordRule::Of(*panel, fresh);
  *problem = rule.Problem(fresh);
  return rule;
}

// Each failure gives a default rule and drops the reason; a caller cannot tell why nothing was
// learnt.
PanelRecordRule LearnRuleOf(const std::string& pluginDir) {
  std::string problem;
  const std::unique_ptr<ExportProbe> probe = ExportProbe::Open(pluginDir, &problem);
  if (probe == nullptr) return {};
  const CreateOutcome made = probe->Create(zRecord(), 0);
  if (made.status != kExportOk) return {};
  return LearnRule(*probe, made.panel, &problem);
}

}  // namespace ferrule_host
