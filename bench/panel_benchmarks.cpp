#include "bench/panel_benchmarks.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <pugixml.hpp>
#include <stdexcept>

#include "bench/bench_host.h"
#include "bench/file_text.h"
#include "sill/zxml.h"

namespace {

constexpr double kMinSecondsPerRepetition = 0.1;

void ParseFile(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    zRecord record;
    if (zXML::ParseFile(1, record, path.c_str()) != zXML::kOk) {
      state.SkipWithError("zXML::ParseFile failed");
      break;
    }
  }
}

void ParseText(benchmark::State& state, const std::string& path) {
  const std::string text = ReadWholeFile(path);
  for (auto _ : state) {
    zRecord record;
    if (zXML::ParseText(text.data(), text.size(), record) != zXML::kOk) {
      state.SkipWithError("zXML::ParseText failed");
      break;
    }
  }
}

void LoadFileInPugixml(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    pugi::xml_document document;
    if (!document.load_file(path.c_str())) {
      state.SkipWithError("pugixml load_file failed");
      break;
    }
  }
}

void LoadBufferInPugixml(benchmark::State& state, const std::string& path) {
  const std::string text = ReadWholeFile(path);
  for (auto _ : state) {
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) {
      state.SkipWithError("pugixml load_buffer failed");
      break;
    }
  }
}

void OpenPanel(benchmark::State& state, const std::string& folder) {
  BenchHost host(folder);
  const zRecord settings = BenchSettings();
  for (auto _ : state) {
    if (!host.Open(settings)) {
      state.SkipWithError("CreateGUI failed");
      break;
    }
    state.PauseTiming();
    host.Close();
    state.ResumeTiming();
  }
}

void ReadSettings(benchmark::State& state, const std::string& folder) {
  BenchHost host(folder);
  if (!host.Open(BenchSettings())) {
    state.SkipWithError("CreateGUI failed");
    return;
  }
  for (auto _ : state) {
    zRecord movie;
    host.ExportGUI().GetSettings(movie);
    benchmark::DoNotOptimize(movie);
  }
}

void PushSettings(benchmark::State& state, const std::string& folder) {
  const zRecord full = FullRecord(folder);
  BenchHost host(folder);
  if (!host.Open(BenchSettings())) {
    state.SkipWithError("CreateGUI failed");
    return;
  }
  for (auto _ : state) host.ExportGUI().SetSettings(full);
}

void CopyRecord(benchmark::State& state, const std::string& folder) {
  const zRecord full = FullRecord(folder);
  for (auto _ : state) {
    zRecord copy(full);
    benchmark::DoNotOptimize(copy);
  }
}

using BenchmarkFunction = void (*)(benchmark::State&, const std::string&);

BenchmarkFunction FunctionOf(const std::string& kind) {
  static const std::pair<const char*, BenchmarkFunction> kKinds[] = {
      {"parse", ParseFile},
      {"parse_text", ParseText},
      {"pugixml", LoadFileInPugixml},
      {"pugixml_buffer", LoadBufferInPugixml},
      {"open", OpenPanel},
      {"get_settings", ReadSettings},
      {"set_settings", PushSettings},
      {"copy", CopyRecord},
  };
  for (const auto& [name, function] : kKinds) {
    if (kind == name) return function;
  }
  throw std::invalid_argument("no benchmark of kind " + kind);
}

template <typename Call>
double SecondsOf(Call&& call) {
  const auto start = std::chrono::steady_clock::now();
  call();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double SecondsOfOneParse(const std::string& file) {
  return SecondsOf([&] {
    zRecord record;
    zXML::ParseFile(1, record, file.c_str());
  });
}

double SecondsOfOneOpen(const std::string& folder) {
  BenchHost host(folder);
  const zRecord settings = BenchSettings();
  return SecondsOf([&] { host.Open(settings); });
}

// Registers the benchmark of `operation`; a slow one runs once.
void Register(const Operation& operation, bool slow = false) {
  benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(
      operation.name.c_str(), FunctionOf(operation.kind), operation.input);
  registered->Unit(benchmark::kNanosecond)->ReportAggregatesOnly(true);
  if (slow) {
    registered->Iterations(1)->Repetitions(1);
  } else {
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
  };
  for (int padding : kPaddings) {
    const std::string& folder = inputs.GuiFolder(padding);
    operations.push_back({OperationName("parse", padding), "parse", folder + "/ferrule.xml"});
    for (const char* kind : {"open", "get_settings", "set_settings"}) {
      operations.push_back({OperationName(kind, padding), kind, folder});
    }
  }
  for (const Operation& operation : operations) Register(operation);

  for (int attributes : kWindowAttributes) {
    const std::string& folder = inputs.WideGuiFolder(attributes);
    operations.push_back(
        {OperationName("open", "window_" + std::to_string(attributes)), "open", folder});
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

zRecord FullRecord(const std::string& guiFolder) {
  BenchHost host(guiFolder);
  if (!host.Open(BenchSettings())) throw std::runtime_error("cannot open the panel");
  zRecord full;
  host.ExportGUI().GetSettings(full);
  return full;
}
