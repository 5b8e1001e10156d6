/*
 * Takes wall-clock samples of the commands round by round and reduces each command's samples to a
 * median. A command that fails once drops out of the later rounds, while the others go on.
 */
#include "process_time.h"

#include <algorithm>
#include <chrono>

#include "program_run.h"

namespace {

// Takes a copy because nth_element reorders it. An even count yields the upper middle value: 1, 2,
// 3, 4 gives 3.
double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace

ProcessTimes MedianProcessTimes(const std::vector<std::vector<std::string>>& commands, int runs) {
  std::vector<std::vector<double>> samples(commands.size());
  std::vector<bool> failed(commands.size(), false);
  ProcessTimes times;
  for (int run = 0; run < runs; ++run) {
    for (size_t i = 0; i < commands.size(); ++i) {
      if (failed[i]) continue;
      const auto start = std::chrono::steady_clock::now();
      const std::string error = RunProgram(commands[i]);
      const std::chrono::duration<double, std::nano> took =
          std::chrono::steady_clock::now() - start;
      if (error.empty()) {
        samples[i].push_back(took.count());
      } else {
        failed[i] = true;
        // With several failing commands, the reason of the latest failure stays.
        times.error = error;
      }
    }
  }
  for (size_t i = 0; i < commands.size(); ++i) {
    // One failure discards the samples the command had already collected.
    times.nanoseconds.push_back(failed[i] ? -1 : Median(samples[i]));
  }
  return times;
}
