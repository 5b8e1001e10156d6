// Instruction counts (callgrind's "Ir") of one call of each operation: this program run again
// under valgrind for each operation, `--callgrind KIND INPUT` (callgrind_once.h), collecting
// only inside ferrule_bench_one_KIND. Counts do not move with the machine's load as times do.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "median_collector.h"
#include "operation.h"

// An operation whose one call takes longer than this is not counted: under valgrind its
// warm-ups and its call would take minutes.
constexpr double kMaxCountedNanoseconds = 20e6;

struct InstructionCounts {
  std::map<std::string, uint64_t> byName;  // by operation name; a missing name: not counted
  std::vector<std::string> notes;          // why some were not counted
};

// Counts the operations that `times` measured within kMaxCountedNanoseconds. `self` is this
// program; `logFile` is where valgrind writes its messages (overwritten). Without valgrind in
// PATH nothing is counted and a note says so.
InstructionCounts CountInstructions(const std::string& self,
                                    const std::vector<Operation>& operations,
                                    const MedianCollector& times, const std::string& logFile);
