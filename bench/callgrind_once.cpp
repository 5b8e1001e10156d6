#include "bench/callgrind_once.h"

#include <pugixml.hpp>

#include "bench/bench_host.h"
#include "bench/panel_benchmarks.h"
#include "sill/zxml.h"

extern "C" {

__attribute__((noinline)) void ferrule_bench_one_parse(const char* path) {
  zRecord gui;
  zXML::ParseFile(1, gui, path);
}

__attribute__((noinline)) void ferrule_bench_one_pugixml(const char* path) {
  pugi::xml_document document;
  document.load_file(path);
}

__attribute__((noinline)) void ferrule_bench_one_open(BenchHost& host, const zRecord& settings) {
  host.Open(settings);
}

__attribute__((noinline)) void ferrule_bench_one_get_settings(moXIExportGUI& gui) {
  zRecord movie;
  gui.GetSettings(movie);
}

__attribute__((noinline)) void ferrule_bench_one_set_settings(moXIExportGUI& gui,
                                                              const zRecord& full) {
  gui.SetSettings(full);
}

__attribute__((noinline)) void ferrule_bench_one_copy(const zRecord& full) {
  zRecord copy(full);
}

}  // extern "C"

namespace {

// Each operation runs this often just before its measured call, so that the measured call
// finds the heap as it is in a loop of such calls rather than after other work.
constexpr int kWarmUps = 3;

template <typename Operation>
void Warm(Operation&& operation) {
  for (int i = 0; i < kWarmUps; ++i) operation();
}

}  // namespace

int RunOnceForCallgrind(const std::string& guiFolder) {
  const std::string file = guiFolder + "/ferrule.xml";
  const zRecord settings = BenchSettings();
  const zRecord full = FullRecord(guiFolder);
  BenchHost host(guiFolder);

  Warm([&] {
    zRecord gui;
    zXML::ParseFile(1, gui, file.c_str());
  });
  ferrule_bench_one_parse(file.c_str());
  Warm([&] {
    pugi::xml_document document;
    document.load_file(file.c_str());
  });
  ferrule_bench_one_pugixml(file.c_str());
  if (!host.Open(settings)) return 1;
  Warm([&] { host.Open(settings); });
  host.Close();
  ferrule_bench_one_open(host, settings);
  moXIExportGUI& gui = host.ExportGUI();
  Warm([&] {
    zRecord movie;
    gui.GetSettings(movie);
  });
  ferrule_bench_one_get_settings(gui);
  Warm([&] { gui.SetSettings(full); });
  ferrule_bench_one_set_settings(gui, full);
  Warm([&] { zRecord copy(full); });
  ferrule_bench_one_copy(full);
  return 0;
}
