#include "bench/panel_benchmarks.h"

#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <stdexcept>

#include "bench/bench_host.h"
#include "sill/zxml.h"

namespace {

constexpr double kMinSecondsPerRepetition = 0.1;

void ParseInSill(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    zRecord gui;
    if (zXML::ParseFile(1, gui, path.c_str()) != zXML::kOk) {
      state.SkipWithError("zXML::ParseFile failed");
      break;
    }
  }
}

void ParseInPugixml(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    pugi::xml_document document;
    if (!document.load_file(path.c_str())) {
      state.SkipWithError("pugixml failed");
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

void Register(const std::string& name, BenchmarkFunction function, const std::string& argument) {
  benchmark::internal::Benchmark* registered =
      benchmark::RegisterBenchmark(name.c_str(), function, argument);
  registered->Unit(benchmark::kNanosecond)
      ->Repetitions(kRepetitions)
      ->ReportAggregatesOnly(true)
      ->MinTime(kMinSecondsPerRepetition);
}

}  // namespace

std::string BenchmarkName(const char* measure, int padding) {
  return std::string(measure) + "/" + std::to_string(padding);
}

void RegisterPanelBenchmarks(const PaddedGuiFolders& folders) {
  Register("copy", CopyRecord, folders.Folder(0));
  for (int padding : kPaddings) {
    const std::string& folder = folders.Folder(padding);
    const std::string file = folder + "/ferrule.xml";
    Register(BenchmarkName("parse", padding), ParseInSill, file);
    Register(BenchmarkName("pugixml", padding), ParseInPugixml, file);
    Register(BenchmarkName("open", padding), OpenPanel, folder);
    Register(BenchmarkName("read", padding), ReadSettings, folder);
    Register(BenchmarkName("push", padding), PushSettings, folder);
  }
}

zRecord FullRecord(const std::string& guiFolder) {
  BenchHost host(guiFolder);
  if (!host.Open(BenchSettings())) throw std::runtime_error("cannot open the panel");
  zRecord full;
  host.ExportGUI().GetSettings(full);
  return full;
}
