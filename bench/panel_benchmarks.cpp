/*
 * Builds the list of operations to time and registers each with Google Benchmark, with
 * RunOperation as the shared body. A kind is looked up while registering, so an unknown name
 * throws before anything is timed, whereas the input is prepared only when the benchmark runs. The
 * width operations are also called once during registration, and that trial decides how often they
 * run. The returned list holds the names under which results can be found again.
 */
#include "panel_benchmarks.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

#include "bench_host.h"
#include "sill/zxml.h"

namespace {

constexpr double kMinSecondsPerRepetition = 0.1;

// The timed loop of operation `kind` on `input`: its setup first, untimed; a reset after a
// call is untimed too.
void RunOperation(benchmark::State& state, const OperationKind& kind, const std::string& input) {
  // Declared outside the try block because the loop below still needs it; a failed preparation
  // ends this benchmark alone.
  PreparedOperation operation;
  try {
    operation = kind.prepare(input);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  for (auto _ : state) {
    // SkipWithError only marks the benchmark as failed, so the break is needed to leave the loop.
    if (!operation.call()) {
      state.SkipWithError(kind.failure);
      break;
    }
    // Pausing the timer has a cost of its own, so an operation without a reset never pays it.
    if (operation.reset) {
      state.PauseTiming();
      operation.reset();
      state.ResumeTiming();
    }
  }
}

const OperationKind& KindOf(const std::string& name) {
  const OperationKind* kind = FindOperationKind(name);
  if (kind == nullptr) throw std::invalid_argument("no benchmark of kind " + name);
  return *kind;
}

template <typename Call>
double SecondsOf(Call&& call) {
  const auto start = std::chrono::steady_clock::now();
  call();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The record is made and destroyed inside the timed call, so both count towards the trial's time.
double SecondsOfOneParse(const std::string& file) {
  return SecondsOf([&] {
    zRecord record;
    zXML::ParseFile(1, record, file.c_str());
  });
}

// The host and its settings exist before the clock starts, and the host is destroyed after it
// stops: only Open counts.
double SecondsOfOneOpen(const std::string& folder) {
  BenchHost host(folder);
  const zRecord settings = BenchSettings();
  return SecondsOf([&] { host.Open(settings); });
}

// Registers the benchmark of `operation`; a slow one runs once.
void Register(const Operation& operation, bool slow = false) {
  // RegisterBenchmark copies the kind and the input into the benchmark, so the caller's vector may
  // grow and move its elements afterwards.
  benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(
      operation.name.c_str(), RunOperation, KindOf(operation.kind), operation.input);
  registered->Unit(benchmark::kNanosecond)->ReportAggregatesOnly(true);
  if (slow) {
    registered->Iterations(1)->Repetitions(1);
  } else {
    // Five repetitions of at least 0.1 s each make about half a second of timed work per
    // benchmark.
    registered->Repetitions(kRepetitions)->MinTime(kMinSecondsPerRepetition);
  }
}

}  // namespace

std::string OperationName(const std::string& kind, const std::string& label) {
  return kind + "/" + label;
}

std::string OperationName(const std::string& kind, int padding) {
  return OperationName(kind, std::to_string(padding));
}

std::vector<Operation> RegisterPanelBenchmarks(const BenchInputs& inputs) {
  const std::string shippedFolder = inputs.GuiFolder(0);
  const std::string shippedFile = shippedFolder + "/ferrule.xml";
  std::vector<Operation> operations = {
      {OperationName("copy", 0), "copy", shippedFolder},
      {OperationName("parse_text", 0), "parse_text", shippedFile},
      {OperationName("pugixml", 0), "pugixml", shippedFile},
      {OperationName("pugixml_buffer", 0), "pugixml_buffer", shippedFile},
      {OperationName("set_settings_changing", 0), "set_settings_changing", shippedFolder},
  };
  for (int padding : kPaddings) {
    const std::string& folder = inputs.GuiFolder(padding);
    operations.push_back({OperationName("parse", padding), "parse", folder + "/ferrule.xml"});
    for (const char* kind : {"open", "get_settings", "set_settings"}) {
      operations.push_back({OperationName(kind, padding), kind, folder});
    }
  }
  // These run before the width operations are appended, so nothing is registered twice.
  for (const Operation& operation : operations) Register(operation);

  for (int attributes : kWindowAttributes) {
    const std::string& folder = inputs.WideGuiFolder(attributes);
    operations.push_back(
        {OperationName("open", "window_" + std::to_string(attributes)), "open", folder});
    // One trial call decides: an open of 0.6 s is registered as slow, one of 0.4 s or of exactly
    // 0.5 s is not.
    Register(operations.back(), SecondsOfOneOpen(folder) > kSlowCallSeconds);
  }
  for (int attributes : kTrackAttributes) {
    const std::string& file = inputs.WideSettingsFile(attributes);
    operations.push_back(
        {OperationName("parse", "track_" + std::to_string(attributes)), "parse", file});
    Register(operations.back(), SecondsOfOneParse(file) > kSlowCallSeconds);
  }
  return operations;
}
