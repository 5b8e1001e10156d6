#include "app/validate/check_list.h"

#include "app/validate/object_checks.h"
#include "app/validate/panel_checks.h"
#include "app/validate/random_sessions.h"

namespace ferrule_host {

namespace {

std::vector<NamedCheck> MakeChecks() {
  std::vector<NamedCheck> checks = {{"exports", CheckExports}};
  for (const ObjectCheck& check : ObjectChecks()) {
    checks.push_back({check.name, [run = check.run](const ValidateContext& context) {
                        return CheckLoadedObject(context, run);
                      }});
  }
  const std::vector<NamedCheck> panelChecks = {
      {"CreateGUI flags", CheckCreateGuiFlags},
      {"missing ferrule.xml", CheckMissingDescription},
      {"broken ferrule.xml", CheckBrokenDescription},
      {"no panel", CheckNoPanel},
      {"round trips", CheckRoundTrips},
      {"random sessions", CheckRandomSessions},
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
