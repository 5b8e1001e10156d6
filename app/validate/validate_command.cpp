#include "validate/validate_command.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "command/exit_status.h"
#include "loader/file_path.h"
#include "loader/platform/dynamic_library.h"
#include "loader/platform/file_facts.h"
#include "loader/plugin_library.h"
#include "loader/plugin_module.h"
#include "loader/plugin_search.h"
#include "process/stop_request.h"
#include "validate/check_list.h"
#include "validate/check_selection.h"
#include "validate/isolated_check.h"
#include "validate/scratch_folder.h"
#include "validate/validate_report.h"

namespace ferrule_host {

namespace {

constexpr double kLongestTimeoutSeconds = 86400;
constexpr const char* kRandomSessionsId = "sessions.random";

// What is wrong with options the parser took, "" when nothing is. The time limit is capped
// so that every platform's wait can hold it.
std::string OptionsProblem(const ValidateOptions& options,
                           const std::vector<const NamedCheck*>& selected) {
  if (!(options.timeoutSeconds > 0 && options.timeoutSeconds <= kLongestTimeoutSeconds)) {
    return "--timeout needs a number of seconds above 0 and at most 86400";
  }
  if (selected.empty()) return "nothing to check: --skip leaves out every check selected";
  if (options.iterations == 0 && selected.size() == 1 && selected[0]->id == kRandomSessionsId) {
    return "nothing to check: --iterations 0 skips the random sessions, the only check asked for";
  }
  if (!options.folderArgument.empty() && !options.host.pluginDir.empty()) {
    return "the plug-in folder given twice (\"" + options.folderArgument +
           "\" and --plugin-dir \"" + options.host.pluginDir + "\")";
  }
  return "";
}

// The folder that --plugin-dir or the positional folder names: a path to a plug-in library
// itself stands for the folder that holds it, and names that library's module in `*module`.
// "" when neither is given.
std::string GivenFolder(const ValidateOptions& options, std::string* module) {
  const std::string& given =
      options.folderArgument.empty() ? options.host.pluginDir : options.folderArgument;
  const std::string moduleName = ModuleBaseName(FileName(given));
  if (given.empty() || moduleName.empty() || KindOfFile(given) != FileKind::kRegular) {
    return given;
  }
  *module = moduleName;
  const std::string folder = ParentFolder(given);
  return folder.empty() ? "." : folder;
}

// The folder to validate: the one the search found, else the first it tried (whose checks
// then fail with its problem), with the search's failure on `err`.
std::string FolderToValidate(const ValidateOptions& options, std::ostream& err) {
  std::string fileModule;
  const std::string folder = GivenFolder(options, &fileModule);
  // --plugin NAME wins over the library file named as the folder.
  ChoosePluginModule(options.host.pluginName.empty() ? fileModule : options.host.pluginName);
  const PluginSearch search = FindPluginFolder(folder);
  if (search.found) return search.folder;
  err << "ferrule-host validate: " << SearchFailure(search) << '\n';
  return search.tried.front().path;
}

// How the checks run: each in a child of its own, or in this process for a debugger.
struct CheckRunner {
  const ValidateContext& context;
  CheckLimits limits;
  const ScratchFolder& scratch;
  bool inProcess;

  CheckResult Run(const NamedCheck& check) const {
    if (inProcess) return check.run(context);
    return RunIsolatedCheck(check, context, limits, scratch);
  }
};

// `check` run, or skipped when one it needs failed, or not run once validate is asked to stop.
// Its result goes to `report`, what its process wrote to `err`.
void RunCheck(const NamedCheck& check, const CheckRunner& runner, DependencyGate* gate,
              ValidateReport* report, std::ostream& err) {
  if (const int signal = StopSignal(); signal != 0) {
    report->Add(check, NotRun("validate was stopped (signal " + std::to_string(signal) + ")"), 0);
    return;
  }
  if (const std::optional<CheckResult> skip = gate->SkipFor(check)) {
    gate->Record(check, *skip, true);
    report->Add(check, *skip, 0);
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  const CheckResult result = runner.Run(check);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  err << result.errorOutput;
  gate->Record(check, result, false);
  report->Add(check, result, took.count());
}

int BadInput(const std::string& error, std::ostream& err) {
  err << "ferrule-host validate: " << error << "\nTry 'ferrule-host validate --help'.\n";
  return kExitBadInput;
}

}  // namespace

int ValidateCommand(const ValidateOptions& options, const CheckEngine& engine, std::ostream& out,
                    std::ostream& err) {
  const std::vector<NamedCheck>& checks = engine.checks;
  ValidateContext context;
  context.iterations = options.iterations;
  context.seed = options.seed;
  if (!options.resultChannel.empty()) {
    context.pluginDir = options.host.pluginDir;
    engine.loadStringTable("ferrule-host validate", err);
    return RunCheckAsChild(options, checks, context, err);
  }
  if (options.list) {
    out << CheckNameList(checks);
    return kExitDone;
  }
  std::vector<const NamedCheck*> selected;
  std::string error;
  if (!SelectChecks(checks, options.only, options.skip, &selected, &error))
    return BadInput(error, err);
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
  if (options.inProcess) engine.loadStringTable("ferrule-host validate", err);
  StopOnTerminationSignals();
  ValidateReport report(out, options.format == OutputFormat::kJson, context.pluginDir);
  report.Begin();
  const CheckRunner runner{
      context, {options.timeoutSeconds, options.memoryMiB}, scratch, options.inProcess};
  DependencyGate gate;
  for (const NamedCheck* check : selected) RunCheck(*check, runner, &gate, &report, err);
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
