#include "validate/check_list.h"

#include <memory>

#include "validate/export_probe.h"
#include "validate/object_checks.h"
#include "validate/panel_checks.h"
#include "validate/random_sessions.h"

namespace ferrule_host {

namespace {

// False when the plug-in's export-GUI interface says it has no GUI: it makes no panel, so the
// panel checks do not apply. True when it cannot be asked (the checks then say why).
bool OffersGui(const ValidateContext& context) {
  std::string reason;
  const std::unique_ptr<ExportProbe> probe = ExportProbe::Open(context.pluginDir, &reason);
  return probe == nullptr || probe->Gui().HasGUI();
}

// `check`, skipped for a plug-in without GUI.
NamedCheck PanelCheck(const char* name, CheckFunction check) {
  return {name, [check](const ValidateContext& context) {
            if (!OffersGui(context)) return Skip("HasGUI is false, the plug-in offers no GUI");
            return check(context);
          }};
}

std::vector<NamedCheck> MakeChecks() {
  std::vector<NamedCheck> checks = {{"exports", CheckExports}};
  for (const ObjectCheck& check : ObjectChecks()) {
    checks.push_back({check.name, [run = check.run](const ValidateContext& context) {
                        return CheckLoadedObject(context, run);
                      }});
  }
  const std::vector<NamedCheck> panelChecks = {
      PanelCheck("CreateGUI flags", CheckCreateGuiFlags),
      PanelCheck("missing ferrule.xml", CheckMissingDescription),
      PanelCheck("broken ferrule.xml", CheckBrokenDescription),
      PanelCheck("no panel", CheckNoPanel),
      PanelCheck("round trips", CheckRoundTrips),
      PanelCheck("random sessions", CheckRandomSessions),
  };
  checks.insert(checks.end(), panelChecks.begin(), panelChecks.end());
  return checks;
}

}  // namespace

const std::vector<NamedCheck>& ValidatorChecks() {
  static const std::vector<NamedCheck> checks = MakeChecks();
  return checks;
}

const NamedCheck* FindCheck(const std::string& name) {
  for (const NamedCheck& check : ValidatorChecks()) {
    if (check.name == name) return &check;
  }
  return nullptr;
}

std::string CheckNameList() {
  std::string list;
  for (const NamedCheck& check : ValidatorChecks()) list += check.name + "\n";
  return list;
}

}  // namespace ferrule_host
