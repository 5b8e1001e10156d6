// The timed benchmarks, one per operation (operation.h), registered with Google Benchmark.
// Times are CPU time of the benchmark's thread, which load from other processes disturbs less
// than wall-clock time.
#pragma once

#include <string>
#include <vector>

#include "bench_inputs.h"
#include "operation.h"

// Each benchmark runs this many times, its repetitions interleaved at random with those of
// the others so that a change of machine load spreads over all; the table shows the median.
// An operation of the width rows whose one call takes longer than kSlowCallSeconds runs
// once instead (one iteration, one repetition), so that a run stays short on slow code.
constexpr int kRepetitions = 5;
constexpr double kSlowCallSeconds = 0.5;

// The name of the operation of `kind` on the input that `label` stands for.
std::string OperationName(const std::string& kind, const std::string& label);
std::string OperationName(const std::string& kind, int padding);

// Registers every benchmark over `inputs` (which must outlive the run) and returns the
// operations they time.
std::vector<Operation> RegisterPanelBenchmarks(const BenchInputs& inputs);
