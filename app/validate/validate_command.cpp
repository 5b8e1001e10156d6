#include "app/validate/validate_command.h"

#include <iterator>

#include "app/session/exit_status.h"
#include "app/session/host_startup.h"
#include "app/validate/check_result.h"
#include "app/validate/object_checks.h"
#include "app/validate/panel_checks.h"
#include "app/validate/random_sessions.h"
#include "app/validate/validate_options.h"

namespace ferrule_host {

namespace {

// In this order: the later checks build on what the earlier ones show.
const struct {
  const char* name;
  CheckFunction run;
} kChecks[] = {
    {"exports", CheckExports},
    {"interfaces", CheckInterfaces},
    {"shared count", CheckSharedCount},
    {"balanced lookups", CheckBalancedLookups},
    {"info with null pointers", CheckInfoNullPointers},
    {"CreateGUI flags", CheckCreateGuiFlags},
    {"missing ferrule.xml", CheckMissingDescription},
    {"broken ferrule.xml", CheckBrokenDescription},
    {"no panel", CheckNoPanel},
    {"round trips", CheckRoundTrips},
    {"random sessions", CheckRandomSessions},
};

}  // namespace

int ValidateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ValidateOptions options;
  std::string error;
  if (!ParseValidateOptions(args, &options, &error)) {
    err << "ferrule-host validate: " << error << "\nTry 'ferrule-host validate --help'.\n";
    return kExitBadInput;
  }
  if (options.host.help) {
    out << ValidateUsage();
    return kExitDone;
  }
  ValidateContext context;
  context.pluginDir = PluginDirOf(options.host);
  context.iterations = options.iterations;
  context.seed = options.seed;
  LoadStringTable("ferrule-host validate", err);

  out << "Validating the plug-in folder " << context.pluginDir << '\n';
  int failed = 0;
  for (const auto& check : kChecks) {
    const CheckResult result = check.run(context);
    out << (result.passed ? "PASS " : "FAIL ") << check.name << ": " << result.detail << '\n';
    out.flush();
    if (!result.passed) ++failed;
  }
  const int total = int(std::size(kChecks));
  out << total - failed << " of " << total << " checks passed\n";
  return failed == 0 ? kExitDone : kExitCheckFailed;
}

}  // namespace ferrule_host
