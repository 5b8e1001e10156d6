// ferrule-serve as a user runs it: the URL it prints, SIGTERM while clients hold it up, and
// the script it records.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "loopback_client.h"
#include "serve/request_guard.h"

namespace ferrule_host {
namespace {

// ferrule-serve on a free port with `options` besides, its standard output read through a
// pipe.
class ServeProgram {
 public:
  explicit ServeProgram(std::vector<std::string> options = {}) {
    std::vector<std::string> words = {FERRULE_SERVE_PROGRAM, "--port", "0", "--plugin-dir",
                                      FERRULE_PLUGIN_DIR};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int output[2];
    if (pipe(output) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(output[1], STDOUT_FILENO);
      close(output[0]);
      close(output[1]);
      execv(FERRULE_SERVE_PROGRAM, argv.data());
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

// The port and the token of the URL that `line` prints; false when it is not that line.
bool ReadPrintedUrl(const std::string& line, int* port, std::string* token) {
  std::smatch printed;
  if (!std::regex_match(line, printed,
                        std::regex("ferrule-host serve: open "
                                   "http://127\\.0\\.0\\.1:([0-9]+)/#token=([0-9a-f]{32}) "
                                   "in a web browser \\(Ctrl\\+C stops\\)\n"))) {
    return false;
  }
  *port = std::stoi(printed[1]);
  *token = printed[2];
  return true;
}

TEST(ServeProgramTest, ThePrintedUrlCarriesTheTokenAndSigtermStopsItWhateverClientsDo) {
  ServeProgram program;
  ASSERT_TRUE(program.Started());
  const std::string line = program.FirstLine();
  int port = 0;
  std::string token;
  ASSERT_TRUE(ReadPrintedUrl(line, &port, &token)) << line;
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

// Stopped by SIGTERM, the program ends its recorded script with get, so that a replay of it
// prints the record the run ended with.
TEST(ServeProgramTest, SigtermEndsTheRecordedScriptWithGet) {
  const std::string script =
      ::testing::TempDir() + "serve_program_record_" + std::to_string(getpid()) + ".txt";
  std::remove(script.c_str());
  ServeProgram program({"--record", script});
  ASSERT_TRUE(program.Started());
  const std::string line = program.FirstLine();
  int port = 0;
  std::string token;
  ASSERT_TRUE(ReadPrintedUrl(line, &port, &token)) << line;
  const std::string body = R"({"action": "click", "view": "lock_aspect"})";
  const std::string post = "POST /api/action HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                           "\r\nConnection: close\r\nContent-Type: application/json\r\n" +
                           "Content-Length: " + std::to_string(body.size()) + "\r\n" +
                           kTokenHeader + ": " + token + "\r\n\r\n" + body;
  EXPECT_EQ(StatusOf(Exchange(port, post)), 200);
  const int status = program.SignalAndWait(SIGTERM);
  ASSERT_NE(status, -1) << "still running " << kLongestWaitSeconds << " s after SIGTERM";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(script, std::ios::binary);
  const std::string recorded((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  EXPECT_EQ(recorded, "click lock_aspect\nget\n");
  std::remove(script.c_str());
}

}  // namespace
}  // namespace ferrule_host
