#include "app/validate/validate_command.h"

#include <iterator>

#include "app/session/host_layout.h"
#include "app/validate/check_result.h"
#include "app/validate/object_checks.h"
#include "app/validate/panel_checks.h"
#include "app/validate/random_sessions.h"
#include "app/validate/validate_options.h"
#include "loom/patois.h"

namespace ferrule_host {

namespace {

constexpr int kExitCheckFailed = 1;
constexpr int kExitUsage = 2;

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
    return kExitUsage;
  }
  if (options.help) {
    out << ValidateUsage();
    return 0;
  }
  ValidateContext context;
  context.pluginDir = options.pluginDir.empty() ? DefaultPluginDir() : options.pluginDir;
  context.iterations = options.iterations;
  context.seed = options.seed;
  if (!ePatois::Default()->LoadTable(StringTablePath().c_str())) {
    err << "ferrule-host validate: warning: cannot read the string table \"" << StringTablePath()
        << "\"\n";
  }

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
  return failed == 0 ? 0 : kExitCheckFailed;
}

}  // namespace ferrule_host
