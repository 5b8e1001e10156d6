// The one table that the benchmark binary prints: a row per measure, with its baseline, the
// ratio of the two and the goal that the ratio must meet (and one for the ratio of
// instructions); beside each time, when they were
// counted, the instructions of one call.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct TableRow {
  std::string measure;
  std::string value;
  std::string instructions;          // of one call; "-" not counted, "" not an operation
  std::string baseline;              // what the value is compared with ("" for none)
  std::string baselineValue;         // "" for none
  std::string baselineInstructions;  // as `instructions`
  std::string ratio;                 // value / baseline, "" for none
  std::string instructionRatio;      // instructions / baseline's, "-" or "" as `instructions`
  std::string goal;                  // "" for none
  std::string met;                   // "yes", "NO" or ""
  std::string instructionGoal;       // the goal of the instruction ratio, "" for none
  std::string instructionMet;        // as `met`, for the instruction ratio
};

// Columns padded to their widest cell, a header first.
void PrintTable(const std::vector<TableRow>& rows, std::ostream& out);
// The same cells separated by tabs, for scripts (five_runs.sh).
void PrintTabSeparated(const std::vector<TableRow>& rows, std::ostream& out);

// Text of a time given in nanoseconds, in ns, us, ms or s with three significant digits;
// "-" for a negative time (not measured).
std::string FormatTime(double nanoseconds);
// A number with `decimals` digits after the point; "-" when not finite or negative.
std::string FormatNumber(double value, int decimals);
// A count with thousands separated by commas ("1,234,567").
std::string FormatCount(unsigned long long count);
