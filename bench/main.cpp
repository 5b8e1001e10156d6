// ferrule-bench: measures the panel against the irreducible work beside it, in one run, and
// prints one table. Options (Google Benchmark's own --benchmark_* options pass through):
//   --rounds N     rounds of the long ferrule-host session (default 100000; the short one
//                  runs N/100)
//   --host PATH    the ferrule-host program (default: the one this build makes)
//   --callgrind [DIR]  no table: each operation once, for valgrind (callgrind_once.h), over
//                  the "ferrule.xml" of DIR (default: the shipped one)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/bench_host.h"
#include "bench/callgrind_once.h"
#include "bench/median_collector.h"
#include "bench/padded_gui.h"
#include "bench/panel_benchmarks.h"
#include "bench/result_table.h"
#include "bench/session_memory.h"
#include "sill/record_text.h"

namespace {

constexpr const char* kShippedFile = FERRULE_SOURCE_DIR "/resources/ferrule.xml";
constexpr long kShortSessionDivisor = 100;
constexpr double kSessionGrowthGoal = 1.05;

struct Options {
  long rounds = 100000;
  std::string host = FERRULE_HOST_PROGRAM;
  bool callgrind = false;
  std::string guiFolder = FERRULE_SOURCE_DIR "/resources";
};

// Takes this program's options out of argv, leaving Google Benchmark's.
Options TakeOptions(int& argc, char** argv) {
  Options options;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--callgrind") == 0) {
      options.callgrind = true;
      if (hasValue && argv[i + 1][0] != '-') options.guiFolder = argv[++i];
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

// --- rows ---------------------------------------------------------------------------------

std::string GoalText(double goal) {
  return "<= " + FormatNumber(goal, goal < 10 ? 2 : 0);
}

TableRow RatioRow(std::string measure, double value, std::string valueText, std::string baseline,
                  double base, std::string baseText, double goal) {
  const double ratio = value >= 0 && base > 0 ? value / base : -1;
  TableRow row{std::move(measure),
               std::move(valueText),
               std::move(baseline),
               std::move(baseText),
               FormatNumber(ratio, 2),
               "",
               ""};
  if (goal > 0) {
    row.goal = GoalText(goal);
    row.met = ratio < 0 ? "-" : ratio <= goal ? "yes" : "NO";
  }
  return row;
}

TableRow TimeRow(const MedianCollector& times, std::string measure, const std::string& name,
                 std::string baseline, const std::string& baseName, double goal) {
  const double value = times.Nanoseconds(name);
  const double base = times.Nanoseconds(baseName);
  return RatioRow(std::move(measure), value, FormatTime(value), std::move(baseline), base,
                  FormatTime(base), goal);
}

std::vector<TableRow> TimeRows(const MedianCollector& times) {
  std::vector<TableRow> rows = {
      TimeRow(times, "parse: zXML::ParseFile ferrule.xml", "parse/0", "pugixml load_file",
              "pugixml/0", 1.5),
      TimeRow(times, "open: CreateGUI + AddHandlers", "open/0", "parse", "parse/0", 3),
      TimeRow(times, "read: GetSettings, fresh record", "read/0", "deep copy of it", "copy", 10),
      TimeRow(times, "push: SetSettings, full record", "push/0", "deep copy of it", "copy", 20),
  };
  for (int padding : kPaddings) {
    if (padding == 0) continue;
    const std::string views = "+" + std::to_string(padding) + "x views";
    rows.push_back(TimeRow(times, "growth: parse " + views, BenchmarkName("parse", padding),
                           "parse", "parse/0", 0));
    const double parsePadded = times.Nanoseconds(BenchmarkName("parse", padding));
    const double parsePlain = times.Nanoseconds("parse/0");
    const double parseGrowth = parsePadded >= 0 && parsePlain > 0 ? parsePadded / parsePlain : 0;
    rows.push_back(TimeRow(times, "growth: open " + views, BenchmarkName("open", padding), "open",
                           "open/0", parseGrowth));  // no goal (0) when the parse did not run
    if (parseGrowth > 0) rows.back().goal += " (parse)";
    for (const char* measure : {"read", "push"}) {
      rows.push_back(TimeRow(times, std::string("growth: ") + measure + " " + views,
                             BenchmarkName(measure, padding), measure, BenchmarkName(measure, 0),
                             1.5));
    }
  }
  return rows;
}

TableRow AllocationRow(std::string measure, uint64_t count, uint64_t copyCount) {
  return RatioRow(std::move(measure), double(count), std::to_string(count), "deep copy of it",
                  double(copyCount), std::to_string(copyCount), 0);
}

std::vector<TableRow> AllocationRows(const std::string& folder) {
  const zRecord full = FullRecord(folder);
  BenchHost host(folder);
  if (!host.Open(BenchSettings())) throw std::runtime_error("cannot open the panel");
  moXIExportGUI& gui = host.ExportGUI();
  zRecord movie;
  gui.GetSettings(movie);  // warm: the first call may set up what later calls reuse
  gui.SetSettings(full);
  zRecord read;
  const uint64_t reads = CountAllocations([&] { gui.GetSettings(read); });
  const uint64_t pushes = CountAllocations([&] { gui.SetSettings(full); });
  const uint64_t copies = CountAllocations([&] { zRecord copy(full); });
  return {AllocationRow("memory: allocations per GetSettings", reads, copies),
          AllocationRow("memory: allocations per SetSettings", pushes, copies)};
}

std::string Kib(const SessionPeak& peak) {
  return peak.error.empty() ? std::to_string(peak.peakKiB) + " KiB" : "-";
}

TableRow SessionRow(const Options& options, const PaddedGuiFolders& folders) {
  const std::string recordFile = folders.Root() + "/full.xml";
  std::ofstream(recordFile) << zRecordText::Write(FullRecord(folders.Folder(0))).CString();
  const SessionRun run{options.host, FERRULE_PLUGIN_DIR, recordFile};
  const long shortRounds = options.rounds / kShortSessionDivisor;
  const std::string reportFile = folders.Root() + "/peak.txt";
  const SessionPeak shortPeak = MeasureSessionPeak(run, shortRounds, reportFile);
  const SessionPeak longPeak = MeasureSessionPeak(run, options.rounds, reportFile);
  for (const SessionPeak* peak : {&shortPeak, &longPeak}) {
    if (!peak->error.empty()) std::cerr << "ferrule-bench: " << peak->error << '\n';
  }
  const bool ran = shortPeak.error.empty() && longPeak.error.empty();
  return RatioRow("memory: ferrule-host peak RSS, " + std::to_string(options.rounds) + " rounds",
                  ran ? double(longPeak.peakKiB) : -1, Kib(longPeak),
                  std::to_string(shortRounds) + " rounds", ran ? double(shortPeak.peakKiB) : -1,
                  Kib(shortPeak), kSessionGrowthGoal);
}

int RunTable(const Options& options) {
  PaddedGuiFolders folders(kShippedFile,
                           std::vector<int>(std::begin(kPaddings), std::end(kPaddings)));
  RegisterPanelBenchmarks(folders);
  MedianCollector times;
  benchmark::RunSpecifiedBenchmarks(&times);
  std::vector<TableRow> rows = TimeRows(times);
  for (TableRow& row : AllocationRows(folders.Folder(0))) rows.push_back(std::move(row));
  rows.push_back(SessionRow(options, folders));
  std::cout << "ferrule-bench: median CPU time per operation of " << kRepetitions
            << " interleaved repetitions; "
            << "ferrule.xml holds " << folders.ShippedViewCount() << " views\n";
  PrintTable(rows, std::cout);
  for (const std::string& error : times.Errors()) std::cerr << "ferrule-bench: " << error << '\n';
  return times.Errors().empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = TakeOptions(argc, argv);
  try {
    if (options.callgrind) return RunOnceForCallgrind(options.guiFolder);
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
