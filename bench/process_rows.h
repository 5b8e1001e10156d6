// The rows measured on the reference host as a process of its own: its peak memory over a
// long session and with a settings file at the size cap, and how long a script session takes
// beside `ferrule-host --version`.
#pragma once

#include <string>
#include <vector>

#include "bench_inputs.h"
#include "result_table.h"

struct HostProgram {
  std::string path;          // the ferrule-host program
  std::string pluginFolder;  // its --plugin-dir
};

// `rounds`: the long session's rounds of `apply` and `get`; the short one runs a hundredth.
// Problems go to standard error and leave "-" in their rows.
std::vector<TableRow> ProcessRows(const HostProgram& host, const BenchInputs& inputs, long rounds);

// The short session's share of the long one's rounds.
constexpr long kShortSessionDivisor = 100;
