#include "session_memory.h"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <vector>

namespace {

constexpr const char* kTimeProgram = "/usr/bin/time";

// Writes all of `text` to `fd`; false when the reader went away.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += size_t(written);
  }
  return true;
}

// The peak that /usr/bin/time wrote, or 0.
long ReadReportedPeak(const std::string& reportFile) {
  std::ifstream report(reportFile);
  long kib = 0;
  return report >> kib ? kib : 0;
}

}  // namespace

SessionPeak MeasureSessionPeak(const SessionRun& run, const InputFeeder& script,
                               const std::string& reportFile) {
  SessionPeak peak;
  for (const std::string& program : {run.host, std::string(kTimeProgram)}) {
    if (access(program.c_str(), X_OK) != 0) {
      peak.error = program + " is not there";
      return peak;
    }
  }
  std::vector<std::string> argv = {kTimeProgram, "-f",     "%M",           "-o",
                                   reportFile,   run.host, "--plugin-dir", run.pluginFolder};
  if (!run.settingsFile.empty()) argv.insert(argv.end(), {"--settings", run.settingsFile});
  argv.push_back("-");
  const ChildExit exit = RunChild(argv, script);
  if (!exit.ok()) {
    peak.error = run.host + ", run by " + exit.error;
    return peak;
  }
  peak.peakKiB = ReadReportedPeak(reportFile);
  if (peak.peakKiB == 0) peak.error = std::string(kTimeProgram) + " reported no peak";
  return peak;
}

InputFeeder RoundsScript(const std::string& recordFile, long rounds) {
  return [recordFile, rounds](int fd) {
    const std::string round = "apply " + recordFile + "\nget\n";
    constexpr long kRoundsPerBlock = 256;
    std::string block;
    for (long i = 0; i < kRoundsPerBlock; ++i) block += round;
    for (long left = rounds; left > 0; left -= kRoundsPerBlock) {
      const bool whole = left >= kRoundsPerBlock;
      if (!WriteAll(fd, whole ? block : block.substr(0, size_t(left) * round.size()))) {
        return false;
      }
    }
    return true;
  };
}

InputFeeder TextScript(const std::string& text) {
  return [text](int fd) { return WriteAll(fd, text); };
}
