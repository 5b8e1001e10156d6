// The display reporter of the benchmark run: prints nothing, keeps each benchmark's median
// CPU time per iteration (its only time when it ran once) by registered name.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class MedianCollector : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override;

  // Nanoseconds per iteration; negative when the benchmark did not run or failed.
  double Nanoseconds(const std::string& name) const;
  // "name: message" for each benchmark that failed.
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  std::map<std::string, double> nanoseconds_;
  std::vector<std::string> errors_;
};
