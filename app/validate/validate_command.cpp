#include "validate/validate_command.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "command/exit_status.h"
#include "loader/plugin_module.h"
#include "loader/plugin_search.h"
#include "process/stop_request.h"
#include "startup/host_startup.h"
#include "validate/check_list.h"
#include "validate/isolated_check.h"
#include "validate/scratch_folder.h"
#include "validate/validate_report.h"

namespace ferrule_host {

namespace {

constexpr double kLongestTimeoutSeconds = 86400;

// The checks that `only` names (all when it is empty), in the validator's order. False and
// what is wrong in `error` when it names one that does not exist.
bool SelectChecks(const std::vector<std::string>& only, std::vector<const NamedCheck*>* selected,
                  std::string* error) {
  const std::set<std::string> wanted(only.begin(), only.end());
  for (const std::string& name : wanted) {
    if (FindCheck(name) == nullptr) {
      *error = "unknown check \"" + name + "\" in --only; the checks are:\n" + CheckNameList();
      error->pop_back();
      return false;
    }
  }
  for (const NamedCheck& check : ValidatorChecks()) {
    if (wanted.empty() || wanted.count(check.name) != 0) selected->push_back(&check);
  }
  return true;
}

// What is wrong with options the parser took, "" when nothing is. The time limit is capped
// so that every platform's wait can hold it.
std::string OptionsProblem(const ValidateOptions& options,
                           const std::vector<const NamedCheck*>& selected) {
  if (!(options.timeoutSeconds > 0 && options.timeoutSeconds <= kLongestTimeoutSeconds)) {
    return "--timeout needs a number of seconds above 0 and at most 86400";
  }
  if (options.iterations == 0 && selected.size() == 1 && selected[0]->name == "random sessions") {
    return "nothing to check: --iterations 0 skips the random sessions, the only check asked for";
  }
  return "";
}

// The folder to validate: the one the search found, else the first it tried (whose checks
// then fail with its problem), with the search's failure on `err`.
std::string FolderToValidate(const ValidateOptions& options, std::ostream& err) {
  ChoosePluginModule(options.host.pluginName);
  const PluginSearch search = FindPluginFolder(options.host.pluginDir);
  if (search.found) return search.folder;
  err << "ferrule-host validate: " << SearchFailure(search) << '\n';
  return search.tried.front().path;
}

// Runs each check in turn into `report`; once validate is asked to stop, the rest are not run.
void RunChecks(const std::vector<const NamedCheck*>& selected, const ValidateContext& context,
               const CheckLimits& limits, const ScratchFolder& scratch, ValidateReport* report) {
  for (const NamedCheck* check : selected) {
    if (const int signal = StopSignal(); signal != 0) {
      report->Add(check->name,
                  NotRun("validate was stopped (signal " + std::to_string(signal) + ")"));
      continue;
    }
    report->Add(check->name, RunIsolatedCheck(*check, context, limits, scratch));
  }
}

int BadInput(const std::string& error, std::ostream& err) {
  err << "ferrule-host validate: " << error << "\nTry 'ferrule-host validate --help'.\n";
  return kExitBadInput;
}

}  // namespace

int ValidateCommand(const ValidateOptions& options, std::ostream& out, std::ostream& err) {
  ValidateContext context;
  context.iterations = options.iterations;
  context.seed = options.seed;
  if (!options.resultChannel.empty()) {
    context.pluginDir = options.host.pluginDir;
    LoadStringTable("ferrule-host validate", err);
    return RunCheckAsChild(options, context, err);
  }
  if (options.list) {
    out << CheckNameList();
    return kExitDone;
  }
  std::vector<const NamedCheck*> selected;
  std::string error;
  if (!SelectChecks(options.only, &selected, &error)) return BadInput(error, err);
  if (error = OptionsProblem(options, selected); !error.empty()) return BadInput(error, err);
  std::ofstream junit;
  if (!options.junitPath.empty()) {
    junit.open(std::filesystem::u8path(options.junitPath), std::ios::binary | std::ios::trunc);
    if (!junit) return BadInput("cannot write the JUnit report \"" + options.junitPath + "\"", err);
  }
  const ScratchFolder scratch;
  if (scratch.Path().empty()) {
    err << "ferrule-host validate: cannot make a temporary folder for the checks' results\n";
    return kExitCheckFailed;
  }
  context.pluginDir = FolderToValidate(options, err);
  StopOnTerminationSignals();
  ValidateReport report(out, options.format == OutputFormat::kJson, context.pluginDir);
  report.Begin();
  RunChecks(selected, context, {options.timeoutSeconds, options.memoryMiB}, scratch, &report);
  report.End();
  if (junit.is_open()) {
    junit << report.JUnit();
    junit.close();
    if (!junit)
      err << "ferrule-host validate: cannot write the JUnit report \"" << options.junitPath
          << "\"\n";
  }
  if (StopSignal() != 0) return kExitStoppedBySignal + StopSignal();
  return report.Failed() == 0 ? kExitDone : kExitCheckFailed;
}

}  // namespace ferrule_host
