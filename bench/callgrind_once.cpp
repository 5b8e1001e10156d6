#include "bench/callgrind_once.h"

#include <algorithm>
#include <iostream>
#include <pugixml.hpp>

#include "bench/bench_host.h"
#include "bench/file_text.h"
#include "bench/panel_benchmarks.h"
#include "sill/zxml.h"

namespace {

// The work of each kind; the measured call runs it inside ferrule_bench_one_KIND, the
// warm-ups outside.
bool Parse(const char* path) {
  zRecord record;
  return zXML::ParseFile(1, record, path) == zXML::kOk;
}

bool ParseText(const std::string& text) {
  zRecord record;
  return zXML::ParseText(text.data(), text.size(), record) == zXML::kOk;
}

bool LoadFileInPugixml(const char* path) {
  pugi::xml_document document;
  return bool(document.load_file(path));
}

bool LoadBufferInPugixml(const std::string& text) {
  pugi::xml_document document;
  return bool(document.load_buffer(text.data(), text.size()));
}

bool GetSettings(moXIExportGUI& gui) {
  zRecord movie;
  return gui.GetSettings(movie) == 0;
}

bool Copy(const zRecord& full) {
  zRecord copy(full);
  return copy.ChildCount() == full.ChildCount();
}

}  // namespace

extern "C" {

__attribute__((noinline)) bool ferrule_bench_one_parse(const char* path) {
  return Parse(path);
}

__attribute__((noinline)) bool ferrule_bench_one_parse_text(const std::string& text) {
  return ParseText(text);
}

__attribute__((noinline)) bool ferrule_bench_one_pugixml(const char* path) {
  return LoadFileInPugixml(path);
}

__attribute__((noinline)) bool ferrule_bench_one_pugixml_buffer(const std::string& text) {
  return LoadBufferInPugixml(text);
}

__attribute__((noinline)) bool ferrule_bench_one_open(BenchHost& host, const zRecord& settings) {
  return host.Open(settings);
}

__attribute__((noinline)) bool ferrule_bench_one_get_settings(moXIExportGUI& gui) {
  return GetSettings(gui);
}

__attribute__((noinline)) bool ferrule_bench_one_set_settings(moXIExportGUI& gui,
                                                              const zRecord& full) {
  return gui.SetSettings(full) == 0;
}

__attribute__((noinline)) bool ferrule_bench_one_copy(const zRecord& full) {
  return Copy(full);
}

}  // extern "C"

namespace {

// Each operation runs this often just before its measured call, so that the measured call
// finds the heap as it is in a loop of such calls rather than after other work.
constexpr int kWarmUps = 3;

// The warm-ups, then the measured call; 0 when every call succeeded.
template <typename Warm, typename Measured>
int WarmThenOnce(Warm&& warm, Measured&& measured) {
  bool ok = true;
  for (int i = 0; i < kWarmUps; ++i) ok = warm() && ok;
  return measured() && ok ? 0 : 1;
}

int OnceOnFile(const std::string& kind, const std::string& path) {
  const char* file = path.c_str();
  if (kind == "parse") {
    return WarmThenOnce([&] { return Parse(file); }, [&] { return ferrule_bench_one_parse(file); });
  }
  if (kind == "pugixml") {
    return WarmThenOnce([&] { return LoadFileInPugixml(file); },
                        [&] { return ferrule_bench_one_pugixml(file); });
  }
  const std::string text = ReadWholeFile(path);
  if (kind == "parse_text") {
    return WarmThenOnce([&] { return ParseText(text); },
                        [&] { return ferrule_bench_one_parse_text(text); });
  }
  return WarmThenOnce([&] { return LoadBufferInPugixml(text); },
                      [&] { return ferrule_bench_one_pugixml_buffer(text); });
}

int OnceOnPanel(const std::string& kind, const std::string& folder) {
  const zRecord full = FullRecord(folder);
  if (kind == "copy") {
    return WarmThenOnce([&] { return Copy(full); }, [&] { return ferrule_bench_one_copy(full); });
  }
  BenchHost host(folder);
  const zRecord settings = BenchSettings();
  if (kind == "open") {
    // Each open finds the earlier panel closed, as in the timed benchmark.
    const auto openAndClose = [&] {
      const bool opened = host.Open(settings);
      host.Close();
      return opened;
    };
    return WarmThenOnce(openAndClose, [&] { return ferrule_bench_one_open(host, settings); });
  }
  if (!host.Open(settings)) return 1;
  moXIExportGUI& gui = host.ExportGUI();
  if (kind == "get_settings") {
    return WarmThenOnce([&] { return GetSettings(gui); },
                        [&] { return ferrule_bench_one_get_settings(gui); });
  }
  return WarmThenOnce([&] { return gui.SetSettings(full) == 0; },
                      [&] { return ferrule_bench_one_set_settings(gui, full); });
}

constexpr const char* kFileKinds[] = {"parse", "parse_text", "pugixml", "pugixml_buffer"};
constexpr const char* kPanelKinds[] = {"open", "get_settings", "set_settings", "copy"};

template <size_t N>
bool IsOneOf(const std::string& kind, const char* const (&kinds)[N]) {
  return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

}  // namespace

int RunOnceForCallgrind(const std::string& kind, const std::string& input) {
  int status = 2;
  if (IsOneOf(kind, kFileKinds)) status = OnceOnFile(kind, input);
  if (IsOneOf(kind, kPanelKinds)) status = OnceOnPanel(kind, input);
  if (status == 2) std::cerr << "ferrule-bench: no operation of kind " << kind << '\n';
  if (status == 1) std::cerr << "ferrule-bench: " << kind << " of " << input << " failed\n";
  return status;
}

int RunEachOnce(const std::string& guiFolder) {
  int worst = 0;
  for (const char* kind : kFileKinds) {
    worst = std::max(worst, RunOnceForCallgrind(kind, guiFolder + "/ferrule.xml"));
  }
  for (const char* kind : kPanelKinds)
    worst = std::max(worst, RunOnceForCallgrind(kind, guiFolder));
  return worst;
}
