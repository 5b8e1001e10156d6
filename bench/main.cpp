// ferrule-bench: measures the panel against the irreducible work beside it, in one run, and
// prints one table. Options (Google Benchmark's own --benchmark_* options pass through):
//   --rounds N      rounds of the long ferrule-host session (default 100000; the short one
//                   runs N/100)
//   --host PATH     the ferrule-host program (default: the one this build makes)
//   --instructions  also count each operation's instructions, running this program again
//                   under valgrind (instruction_counts.h)
//   --tsv           the table's cells separated by tabs, without the heading line
//   --callgrind [KIND INPUT]  no table: the operation KIND on INPUT once, for valgrind
//                   (callgrind_once.h); without them every kind once over the shipped files
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "bench_inputs.h"
#include "callgrind_once.h"
#include "instruction_counts.h"
#include "loader/platform/executable_path.h"
#include "median_collector.h"
#include "operation_rows.h"
#include "panel_benchmarks.h"
#include "process_rows.h"
#include "result_table.h"

namespace {

constexpr const char* kShippedFolder = FERRULE_SOURCE_DIR "/resources";

struct Options {
  long rounds = 100000;
  std::string host = FERRULE_HOST_PROGRAM;
  bool instructions = false;
  bool tabSeparated = false;
  bool callgrind = false;
  std::string callgrindKind;  // "" for every kind
  std::string callgrindInput;
};

// Takes this program's options out of argv, leaving Google Benchmark's.
Options TakeOptions(int& argc, char** argv) {
  Options options;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--callgrind") == 0) {
      options.callgrind = true;
      if (i + 2 < argc && argv[i + 1][0] != '-') {
        options.callgrindKind = argv[++i];
        options.callgrindInput = argv[++i];
      }
    } else if (std::strcmp(argv[i], "--instructions") == 0) {
      options.instructions = true;
    } else if (std::strcmp(argv[i], "--tsv") == 0) {
      options.tabSeparated = true;
    } else if (std::strcmp(argv[i], "--rounds") == 0 && hasValue) {
      options.rounds = std::max(kShortSessionDivisor, std::atol(argv[++i]));
    } else if (std::strcmp(argv[i], "--host") == 0 && hasValue) {
      options.host = argv[++i];
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return options;
}

// The program name, the flags this program sets by default, then the caller's flags (which
// win, coming later).
std::vector<char*> WithDefaultBenchmarkFlags(int argc, char** argv) {
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args = {argv[0], interleave};
  args.insert(args.end(), argv + 1, argv + argc + 1);  // with argv's closing null
  return args;
}

InstructionCounts CountIfAsked(const Options& options, const std::vector<Operation>& operations,
                               const MedianCollector& times, const BenchInputs& inputs) {
  if (!options.instructions) return {};
  return CountInstructions(ferrule_host::ExecutablePath(), operations, times,
                           inputs.ScratchPath() + "/valgrind.log");
}

void PrintHeading(const Options& options, const BenchInputs& inputs) {
  std::cout << "ferrule-bench: median CPU time per operation of " << kRepetitions
            << " interleaved repetitions (one call when it takes over " << kSlowCallSeconds
            << " s); ferrule.xml holds " << inputs.ShippedViewCount() << " views; Ir: "
            << (options.instructions ? "instructions of one call (callgrind)"
                                     : "not counted (--instructions)")
            << '\n';
}

int RunTable(const Options& options) {
  const BenchInputs inputs(std::string(kShippedFolder) + "/ferrule.xml");
  const std::vector<Operation> operations = RegisterPanelBenchmarks(inputs);
  MedianCollector times;
  benchmark::RunSpecifiedBenchmarks(&times);
  const InstructionCounts counts = CountIfAsked(options, operations, times, inputs);
  std::vector<TableRow> rows = TimeRows(times, counts);
  for (TableRow& row : AllocationRows(inputs.GuiFolder(0))) rows.push_back(std::move(row));
  const HostProgram host{options.host, FERRULE_PLUGIN_DIR};
  for (TableRow& row : ProcessRows(host, inputs, options.rounds)) rows.push_back(std::move(row));

  if (options.tabSeparated) {
    PrintTabSeparated(rows, std::cout);
  } else {
    PrintHeading(options, inputs);
    PrintTable(rows, std::cout);
  }
  for (const std::string& note : counts.notes) {
    (options.tabSeparated ? std::cerr : std::cout) << "  " << note << '\n';
  }
  for (const std::string& error : times.Errors()) std::cerr << "ferrule-bench: " << error << '\n';
  return times.Errors().empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = TakeOptions(argc, argv);
  try {
    if (options.callgrind) {
      return options.callgrindKind.empty()
                 ? RunEachOnce(kShippedFolder)
                 : RunOnceForCallgrind(options.callgrindKind, options.callgrindInput);
    }
    std::vector<char*> args = WithDefaultBenchmarkFlags(argc, argv);
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
    return RunTable(options);
  } catch (const std::exception& error) {
    std::cerr << "ferrule-bench: " << error.what() << '\n';
    return 1;
  }
}
