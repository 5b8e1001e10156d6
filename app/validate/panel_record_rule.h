// What the records a plug-in's panel reads back (GetSettings into an empty record) must be.
// The ferrule panel, known by its view "lock_aspect", builds the movie record of
// built_record_check.h; any other panel builds a record with the tag and the keys (each with
// its type) of the one it gave when fresh, and keys beyond those are not judged.
#pragma once

#include <string>

#include "loom/glass.h"
#include "sill/zrecord.h"
#include "validate/export_probe.h"

namespace ferrule_host {

class PanelRecordRule {
 public:
  // The ferrule panel's rule: the one to use when no panel could be asked.
  PanelRecordRule() = default;
  // The rule for `panel`, whose GetSettings into an empty record gave `fresh`.
  static PanelRecordRule Of(eGlass& panel, const zRecord& fresh);

  bool IsFerrulePanel() const { return ferrule_; }
  // The record the fresh panel gave: empty for the ferrule panel.
  const zRecord& Fresh() const { return fresh_; }
  // What is wrong with `built`, filled by GetSettings from empty; "" when nothing is.
  std::string Problem(const zRecord& built) const;
  // What is wrong with the keys `built` carries over from `stored`, the record the panel was
  // shown: the ferrule panel's packetizer keys; nothing for another panel.
  std::string CarriedKeysProblem(const zRecord& stored, const zRecord& built) const;
  // What a passed check's detail adds: for a panel other than ferrule's, how its records were
  // judged and that the ferrule panel's own checks were left out; "" for the ferrule panel.
  std::string LeftOutNote() const;

 private:
  bool ferrule_ = true;
  zRecord fresh_;
};

// The rule of `panel`, the one the last CreateGUI of `probe` made, learnt from its fresh
// record; what is wrong (no panel, a status, a record its own rule refuses) in `problem`.
PanelRecordRule LearnRule(ExportProbe& probe, eGlass* panel, std::string* problem);
// The rule of a panel that CreateGUI with flags 0 makes from an empty record in a probe on
// `pluginDir`; the ferrule panel's when none can be made.
PanelRecordRule LearnRuleOf(const std::string& pluginDir);

}  // namespace ferrule_host
