/*
 * Builds the list of checks once and hands out that same list afterwards. MakeChecks joins the
 * library checks, the object checks wrapped in CheckLoadedObject, and the panel checks and random
 * sessions wrapped by PanelCheck, which asks OffersGui before it runs the real check. The order
 * matters: a check belongs after those it needs, so that their failure is known when its turn
 * comes.
 */
#include "validate/check_bodies.h"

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
NamedCheck PanelCheck(const char* id, const char* title, std::vector<std::string> needs,
                      CheckFunction check) {
  // The GUI question waits until the check runs, because the plug-in folder comes with the context
  // and is not known while the list is built.
  return {id, title, std::move(needs), [check](const ValidateContext& context) {
            if (!OffersGui(context)) return Skip("HasGUI is false, the plug-in offers no GUI");
            return check(context);
          }};
}

std::vector<NamedCheck> MakeChecks() {
  std::vector<NamedCheck> checks = {
      {"library.file", "the plug-in library is there and loads", {}, CheckLibraryFile},
      {"library.exports", "it exports the three entry points", {"library.file"}, CheckExports}};
  for (const ObjectCheck& check : ObjectChecks()) {
    // `run` is copied into the lambda, so the entry does not refer to the loop's `check` later.
    checks.push_back(
        {check.id, check.title, check.needs, [run = check.run](const ValidateContext& context) {
           return CheckLoadedObject(context, run);
         }});
  }
  // Only direct needs are named. The checks that need just panel.create-gui-flags are still
  // skipped when one of these two fails, because the skip passes down through DependencyGate.
  const std::vector<std::string> panel = {"object.interfaces", "object.info-null-pointers"};
  const std::vector<NamedCheck> panelChecks = {
      PanelCheck("panel.create-gui-flags", "CreateGUI with every pair of modes", panel,
                 CheckCreateGuiFlags),
      PanelCheck("panel.missing-description", "CreateGUI without ferrule.xml", panel,
                 CheckMissingDescription),
      PanelCheck("panel.broken-description", "CreateGUI with a broken ferrule.xml", panel,
                 CheckBrokenDescription),
      PanelCheck("panel.no-panel", "the statuses without a panel", panel, CheckNoPanel),
      PanelCheck("panel.round-trips", "settings records read back settle",
                 {"panel.create-gui-flags"}, CheckRoundTrips),
      PanelCheck("sessions.random", "random user sessions", {"panel.create-gui-flags"},
                 CheckRandomSessions),
  };
  checks.insert(checks.end(), panelChecks.begin(), panelChecks.end());
  return checks;
}

}  // namespace

const std::vector<NamedCheck>& CheckBodies() {
  // Built on the first call and const from then on, so pointers to its entries, as FindCheck
  // returns them, stay valid until the program exits.
  static const std::vector<NamedCheck> checks = MakeChecks();
  return checks;
}

}  // namespace ferrule_host
