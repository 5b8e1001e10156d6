#include "bench/session_memory.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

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

constexpr const char* kTimeProgram = "/usr/bin/time";

// In the child: standard input from `input`, standard output to /dev/null, then the host
// under /usr/bin/time, which writes the host's peak in KiB to `reportFile`.
[[noreturn]] void ExecHost(const SessionRun& run, int input, const std::string& reportFile) {
  const int null = open("/dev/null", O_WRONLY);
  if (dup2(input, STDIN_FILENO) < 0 || null < 0 || dup2(null, STDOUT_FILENO) < 0) _exit(127);
  std::vector<const char*> argv = {kTimeProgram,
                                   "-f",
                                   "%M",
                                   "-o",
                                   reportFile.c_str(),
                                   run.host.c_str(),
                                   "--plugin-dir",
                                   run.pluginFolder.c_str(),
                                   "-",
                                   nullptr};
  execv(kTimeProgram, const_cast<char* const*>(argv.data()));
  _exit(127);
}

// The peak that /usr/bin/time wrote, or 0.
long ReadReportedPeak(const std::string& reportFile) {
  std::ifstream report(reportFile);
  long kib = 0;
  return report >> kib ? kib : 0;
}

// Feeds the rounds in blocks, so that the script is never held whole.
bool FeedRounds(int fd, const std::string& recordFile, long rounds) {
  const std::string round = "apply " + recordFile + "\nget\n";
  constexpr long kRoundsPerBlock = 256;
  std::string block;
  for (long i = 0; i < kRoundsPerBlock; ++i) block += round;
  for (long left = rounds; left > 0; left -= kRoundsPerBlock) {
    const bool whole = left >= kRoundsPerBlock;
    if (!WriteAll(fd, whole ? block : block.substr(0, size_t(left) * round.size()))) return false;
  }
  return true;
}

std::string DescribeExit(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
  return "stopped";
}

}  // namespace

SessionPeak MeasureSessionPeak(const SessionRun& run, long rounds, const std::string& reportFile) {
  SessionPeak peak;
  for (const std::string& program : {run.host, std::string(kTimeProgram)}) {
    if (access(program.c_str(), X_OK) != 0) {
      peak.error = program + " is not there";
      return peak;
    }
  }
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    peak.error = std::string("pipe: ") + std::strerror(errno);
    return peak;
  }
  signal(SIGPIPE, SIG_IGN);  // a host that dies early makes write fail instead
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[1]);
    ExecHost(run, pipeFds[0], reportFile);
  }
  close(pipeFds[0]);
  const bool fed = child > 0 && FeedRounds(pipeFds[1], run.recordFile, rounds);
  close(pipeFds[1]);
  if (child < 0) {
    peak.error = std::string("fork: ") + std::strerror(errno);
    return peak;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!fed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    peak.error = run.host + ": " + DescribeExit(status);
    return peak;
  }
  peak.peakKiB = ReadReportedPeak(reportFile);
  if (peak.peakKiB == 0) peak.error = std::string(kTimeProgram) + " reported no peak";
  return peak;
}
