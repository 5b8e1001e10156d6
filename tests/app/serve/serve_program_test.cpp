// ferrule-serve as a user runs it: the URL it prints, and SIGTERM while clients hold it up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>

#include "loopback_client.h"
#include "serve/request_guard.h"

namespace ferrule_host {
namespace {

// ferrule-serve on a free port, its standard output read through a pipe.
class ServeProgram {
 public:
  ServeProgram() {
    int output[2];
    if (pipe(output) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(output[1], STDOUT_FILENO);
      close(output[0]);
      close(output[1]);
      execl(FERRULE_SERVE_PROGRAM, FERRULE_SERVE_PROGRAM, "--port", "0", "--plugin-dir",
            FERRULE_PLUGIN_DIR, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(output[1]);
    output_ = fdopen(output[0], "r");
  }

  ~ServeProgram() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ != nullptr) fclose(output_);
  }

  // The first line printed; "" when there is none.
  std::string FirstLine() {
    char line[512];
    return output_ != nullptr && fgets(line, sizeof line, output_) != nullptr ? line : "";
  }

  // Sends `signal` and waits, up to the cap, for the program to exit. Its wait status, or -1
  // when it is still running.
  int SignalAndWait(int signal) {
    kill(pid_, signal);
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::seconds(kLongestWaitSeconds);
    while (std::chrono::steady_clock::now() < giveUp) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  bool Started() const { return pid_ > 0 && output_ != nullptr; }

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  bool exited_ = false;
};

TEST(ServeProgramTest, ThePrintedUrlCarriesTheTokenAndSigtermStopsItWhateverClientsDo) {
  ServeProgram program;
  ASSERT_TRUE(program.Started());
  const std::string line = program.FirstLine();
  std::smatch printed;
  ASSERT_TRUE(std::regex_match(line, printed,
                               std::regex("ferrule-host serve: open "
                                          "http://127\\.0\\.0\\.1:([0-9]+)/#token=([0-9a-f]{32}) "
                                          "in a web browser \\(Ctrl\\+C stops\\)\n")))
      << line;
  const int port = std::stoi(printed[1]);
  const std::string token = printed[2];
  const std::string head = "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                           "\r\nConnection: close\r\n";
  EXPECT_EQ(StatusOf(Exchange(port, head + kTokenHeader + ": " + token + "\r\n\r\n")), 200);
  const std::string page =
      Exchange(port, "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                         "\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(StatusOf(page), 200);
  EXPECT_EQ(page.find(token), std::string::npos);

  Tricklers slow(port, 100, 3000);
  ASSERT_EQ(slow.Connected(), 100u);
  const int status = program.SignalAndWait(SIGTERM);
  ASSERT_NE(status, -1) << "still running " << kLongestWaitSeconds << " s after SIGTERM";
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace ferrule_host
