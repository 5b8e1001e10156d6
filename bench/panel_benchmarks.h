// The timed benchmarks, registered with Google Benchmark under names that the table reads:
//   parse/P    zXML::ParseFile of the GUI description of padding P into a fresh record
//   pugixml/P  pugixml loading the same file into a fresh document
//   open/P     CreateGUI, attaching the views and AddHandlers (the panel taken down untimed)
// Times are CPU time of the benchmark's thread, which load from other processes disturbs less
// than wall-clock time.
//   read/P     GetSettings into a fresh record
//   push/P     SetSettings of the full record (the record that GetSettings gives)
//   copy       a deep copy of the full record of the unpadded panel
#pragma once

#include <string>

#include "bench/padded_gui.h"
#include "sill/zrecord.h"

// Paddings of the growth rows, 0 first.
constexpr int kPaddings[] = {0, 10, 100, 1000};
// Each benchmark runs this many times, its repetitions interleaved at random with those of
// the others so that a change of machine load spreads over all; the table shows the median.
constexpr int kRepetitions = 5;

std::string BenchmarkName(const char* measure, int padding);

// Registers every benchmark over `folders` (which must outlive the run).
void RegisterPanelBenchmarks(const PaddedGuiFolders& folders);

// The full record of the panel of `guiFolder`: GetSettings of a panel opened with the
// benchmarks' settings. Throws std::runtime_error when the panel cannot be opened.
zRecord FullRecord(const std::string& guiFolder);
