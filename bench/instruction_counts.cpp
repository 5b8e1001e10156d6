/*
 * Runs this program under valgrind once per operation and picks the instruction total out of
 * valgrind's log. CountInstructions first checks that valgrind starts at all, then skips
 * operations without a usable time, and files each remaining one either in byName or as a note.
 * The operations share one log file, so they must run one after another.
 */
#include "instruction_counts.h"

#include <fstream>
#include <regex>

#include "program_run.h"
#include "result_table.h"

namespace {

// The count that valgrind wrote ("==PID== Collected : N"), or -1.
long long ReadCollected(const std::string& logFile) {
  std::ifstream log(logFile);
  static const std::regex kCollected(R"(Collected : (\d+))");
  std::string line;
  std::smatch match;
  while (std::getline(log, line)) {
    if (std::regex_search(line, match, kCollected)) return std::stoll(match[1]);
  }
  return -1;
}

// Collection is off until the toggled function is entered: kind "open" counts only inside
// ferrule_bench_one_open. The profile itself is discarded, as the total is read from the log.
std::vector<std::string> ValgrindCommand(const std::string& self, const Operation& operation,
                                         const std::string& logFile) {
  return {"valgrind",
          "--tool=callgrind",
          "--callgrind-out-file=/dev/null",
          "--log-file=" + logFile,
          "--toggle-collect=ferrule_bench_one_" + operation.kind,
          self,
          "--callgrind",
          operation.kind,
          operation.input};
}

}  // namespace

InstructionCounts CountInstructions(const std::string& self,
                                    const std::vector<Operation>& operations,
                                    const MedianCollector& times, const std::string& logFile) {
  InstructionCounts counts;
  if (!RunProgram({"valgrind", "--version"}).empty()) {
    counts.notes.push_back("valgrind did not run: no instruction counts");
    return counts;
  }
  for (const Operation& operation : operations) {
    const double nanoseconds = times.Nanoseconds(operation.name);
    // A negative time means the benchmark did not run or failed; it is skipped without a note.
    if (nanoseconds < 0) continue;
    if (nanoseconds > kMaxCountedNanoseconds) {
      counts.notes.push_back(operation.name + " not counted: one call takes " +
                             FormatTime(nanoseconds));
      continue;
    }
    const std::string error = RunProgram(ValgrindCommand(self, operation, logFile));
    // The log is read only after a successful run, since a failed start could leave the previous
    // operation's count in it.
    const long long collected = error.empty() ? ReadCollected(logFile) : -1;
    if (collected >= 0) {
      counts.byName[operation.name] = uint64_t(collected);
    } else {
      counts.notes.push_back(operation.name + " not counted: " +
                             (error.empty() ? "valgrind reported no count" : error));
    }
  }
  return counts;
}
