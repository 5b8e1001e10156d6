/*
 * Runs the host as child processes and turns what they used into table rows. First come the peaks
 * of a long and a short session, then one row per settings file at a cap, and last the time of a
 * script session beside that of a bare version query. A failed measurement travels as a negative
 * value with the text "-", which RatioRow carries into the row, so the other rows are still
 * measured.
 */
#include "process_rows.h"

#include <filesystem>
#include <iostream>

#include "bench_host.h"
#include "process_time.h"
#include "ratio_row.h"
#include "session_memory.h"
#include "sill/record_text.h"

namespace {

// The long session may peak at most 5% above the short one: 10000 KiB allows 10500 KiB.
constexpr double kSessionGrowthGoal = 1.05;
constexpr double kCapPeakGoal = 40;  // the peak over the file's size
// Odd, so that the median has 25 samples on either side.
constexpr int kProcessRuns = 51;
constexpr const char* kTinyScript = "get\n";

// The -1 keeps RatioRow from forming a ratio; the reason goes to standard error because a cell has
// no room for it.
Measured PeakOf(const SessionPeak& peak) {
  if (!peak.error.empty()) {
    std::cerr << "ferrule-bench: " << peak.error << '\n';
    return {-1, "-"};
  }
  return {double(peak.peakKiB), std::to_string(peak.peakKiB) + " KiB"};
}

// Both sessions apply the same record file and differ only in their rounds, so growth in the peak
// comes from the rounds. They can share one report path because each peak is read before the next
// session starts.
TableRow RoundsRow(const HostProgram& host, const BenchInputs& inputs, long rounds) {
  const std::string recordFile = inputs.WriteScratchFile(
      "full.xml", zRecordText::Write(FullRecord(inputs.GuiFolder(0))).CString());
  const SessionRun run{host.path, host.pluginFolder, ""};
  const std::string report = inputs.ScratchPath() + "/peak.txt";
  // Integer division: 250 rounds give 2, and fewer than 100 give 0, a session with an empty
  // script.
  const long shortRounds = rounds / kShortSessionDivisor;
  const Measured shortPeak =
      PeakOf(MeasureSessionPeak(run, RoundsScript(recordFile, shortRounds), report));
  const Measured longPeak =
      PeakOf(MeasureSessionPeak(run, RoundsScript(recordFile, rounds), report));
  return RatioRow("memory: ferrule-host peak RSS, " + std::to_string(rounds) + " rounds", longPeak,
                  std::to_string(shortRounds) + " rounds", shortPeak, kSessionGrowthGoal);
}

// The peak of a session that reads `file`, over the file's size.
TableRow CapRow(const HostProgram& host, const BenchInputs& inputs, const CapSettingsFile& file) {
  const SessionRun run{host.path, host.pluginFolder, file.path};
  const std::string report = inputs.ScratchPath() + "/peak.txt";
  const Measured peak = PeakOf(MeasureSessionPeak(run, TextScript(kTinyScript), report));
  // In KiB like the peak: a file of 1048576 bytes is 1024 KiB, and a peak of 40960 KiB then just
  // meets the goal of 40.
  const double fileKiB = double(std::filesystem::file_size(file.path)) / 1024;
  return RatioRow("memory: peak RSS, settings at the " + file.cap + " cap", peak, "the file's size",
                  {fileKiB, FormatNumber(fileKiB, 0) + " KiB"}, kCapPeakGoal);
}

TableRow ProcessTimeRow(const HostProgram& host, const BenchInputs& inputs) {
  // The script is a file here because MedianProcessTimes feeds its programs no input.
  const std::string script = inputs.WriteScratchFile("get.script", kTinyScript);
  const ProcessTimes times = MedianProcessTimes(
      {{host.path, "--plugin-dir", host.pluginFolder, script}, {host.path, "--version"}},
      kProcessRuns);
  if (!times.error.empty()) std::cerr << "ferrule-bench: " << times.error << '\n';
  // The times come in the order of the commands above: the session, then the version query.
  const double session = times.nanoseconds.at(0);
  const double version = times.nanoseconds.at(1);
  return RatioRow("process: a script session (get), wall-clock", {session, FormatTime(session)},
                  "ferrule-host --version", {version, FormatTime(version)}, 0);
}

}  // namespace

std::vector<TableRow> ProcessRows(const HostProgram& host, const BenchInputs& inputs, long rounds) {
  std::vector<TableRow> rows = {RoundsRow(host, inputs, rounds)};
  for (const CapSettingsFile& file : inputs.CapSettingsFiles()) {
    rows.push_back(CapRow(host, inputs, file));
  }
  rows.push_back(ProcessTimeRow(host, inputs));
  return rows;
}
