/*
 * Runs a host session under the time program, feeds it a script through a pipe-like callback and
 * reads the peak back from a report file. The script makers return callbacks that produce the text
 * only when the child is ready to be fed.
 */
#include "session_memory.h"

#include <unistd.h>

#include <fstream>
#include <vector>

namespace {

constexpr const char* kTimeProgram = "/usr/bin/time";

// The peak that /usr/bin/time wrote, or 0.
long ReadReportedPeak(const std::string& reportFile) {
  // A missing file or text that is no number also gives 0, which the caller reports as an error.
  std::ifstream report(reportFile);
  long kib = 0;
  return report >> kib ? kib : 0;
}

}  // namespace

SessionPeak MeasureSessionPeak(const SessionRun& run, const ferrule_host::ChildInputFeeder& script,
                               const std::string& reportFile) {
  SessionPeak peak;
  // Checked first so that the error names the program that is missing, not just a failed run.
  for (const std::string& program : {run.host, std::string(kTimeProgram)}) {
    if (access(program.c_str(), X_OK) != 0) {
      peak.error = program + " is not there";
      return peak;
    }
  }
  std::vector<std::string> argv = {kTimeProgram, "-f",     "%M",           "-o",
                                   reportFile,   run.host, "--plugin-dir", run.pluginFolder};
  if (!run.settingsFile.empty()) argv.insert(argv.end(), {"--settings", run.settingsFile});
  // Makes the host read its script from standard input, where the feeder writes it.
  argv.push_back("-");
  const std::string error = RunProgram(argv, script);
  if (!error.empty()) {
    // The error already begins with the time program's name, so the host is put in front of it.
    peak.error = run.host + ", run by " + error;
    return peak;
  }
  peak.peakKiB = ReadReportedPeak(reportFile);
  if (peak.peakKiB == 0) peak.error = std::string(kTimeProgram) + " reported no peak";
  return peak;
}

ferrule_host::ChildInputFeeder RoundsScript(const std::string& recordFile, long rounds) {
  // Captures copies, because the feeder is called after this function has returned.
  return [recordFile, rounds](const ferrule_host::ChildInputWriter& write) {
    const std::string round = "apply " + recordFile + "\nget\n";
    constexpr long kRoundsPerBlock = 256;
    std::string block;
    for (long i = 0; i < kRoundsPerBlock; ++i) block += round;
    // 600 rounds go out as 256, 256 and 88; zero rounds write nothing and still succeed.
    for (long left = rounds; left > 0; left -= kRoundsPerBlock) {
      const bool whole = left >= kRoundsPerBlock;
      // The last piece is a prefix of the block cut at a round's end, so no command is split.
      const size_t size = whole ? block.size() : size_t(left) * round.size();
      if (!write(block.data(), size)) return false;
    }
    return true;
  };
}

ferrule_host::ChildInputFeeder TextScript(const std::string& text) {
  return [text](const ferrule_host::ChildInputWriter& write) {
    return write(text.data(), text.size());
  };
}
