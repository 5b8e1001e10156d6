#include "app/validate/validate_command.h"

#include "app/session/exit_status.h"
#include "app/session/host_startup.h"
#include "app/validate/check_result.h"
#include "app/validate/export_probe.h"
#include "app/validate/object_checks.h"
#include "app/validate/panel_checks.h"
#include "app/validate/random_sessions.h"

namespace ferrule_host {

namespace {

// After the exports and the object checks (object_checks.h), in this order: the later
// checks build on what the earlier ones show.
const struct {
  const char* name;
  CheckFunction run;
} kPanelChecks[] = {
    {"CreateGUI flags", CheckCreateGuiFlags},
    {"missing ferrule.xml", CheckMissingDescription},
    {"broken ferrule.xml", CheckBrokenDescription},
    {"no panel", CheckNoPanel},
    {"round trips", CheckRoundTrips},
    {"random sessions", CheckRandomSessions},
};

// Prints each check's line as it ends and counts the failures.
class Report {
 public:
  explicit Report(std::ostream& out) : out_(out) {}
  void Add(const char* name, const CheckResult& result) {
    out_ << (result.passed ? "PASS " : "FAIL ") << name << ": " << result.detail << '\n';
    out_.flush();
    ++total_;
    if (!result.passed) ++failed_;
  }
  int Total() const { return total_; }
  int Failed() const { return failed_; }

 private:
  std::ostream& out_;
  int total_ = 0;
  int failed_ = 0;
};

// False when the plug-in's export-GUI interface says it has no GUI: it makes no panel, so the
// panel checks do not apply. True when it cannot be asked (the checks then say why).
bool OffersGui(const ValidateContext& context) {
  std::string reason;
  const std::unique_ptr<ExportProbe> probe = ExportProbe::Open(context.pluginDir, &reason);
  return probe == nullptr || probe->Gui().HasGUI();
}

}  // namespace

int ValidateCommand(const ValidateOptions& options, std::ostream& out, std::ostream& err) {
  ValidateContext context;
  context.pluginDir = PluginDirOf(options.host);
  context.iterations = options.iterations;
  context.seed = options.seed;
  LoadStringTable("ferrule-host validate", err);

  out << "Validating the plug-in folder " << context.pluginDir << '\n';
  Report report(out);
  report.Add("exports", CheckExports(context));
  for (const ObjectCheck& check : ObjectChecks()) {
    report.Add(check.name, CheckLoadedObject(context, check.run));
  }
  if (OffersGui(context)) {
    for (const auto& check : kPanelChecks) report.Add(check.name, check.run(context));
  } else {
    out << "SKIP the panel checks: HasGUI is false, the plug-in offers no GUI\n";
  }
  out << report.Total() - report.Failed() << " of " << report.Total() << " checks passed\n";
  return report.Failed() == 0 ? kExitDone : kExitCheckFailed;
}

}  // namespace ferrule_host
