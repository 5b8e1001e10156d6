/*
 * Reduces the reported runs to one CPU time per benchmark name and keeps failures as texts.
 */
#include "median_collector.h"

void MedianCollector::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    const std::string& name = run.run_name.function_name;
    if (run.error_occurred) {
      errors_.push_back(name + ": " + run.error_message);
      continue;
    }
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // With several repetitions the single runs are ignored and only their median counts.
    const bool only = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    if (!median && !only) continue;
    // For milliseconds the multiplier is 1e3, so perUnit is 1e6 and 2.5 ms becomes 2.5e6 ns.
    const double perUnit = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    nanoseconds_[name] = run.GetAdjustedCPUTime() * perUnit;
  }
}

double MedianCollector::Nanoseconds(const std::string& name) const {
  auto found = nanoseconds_.find(name);
  return found == nanoseconds_.end() ? -1.0 : found->second;
}
