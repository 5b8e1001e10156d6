// Running a child process with a time limit: how each way of ending is told apart.
#include "process/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "process/stop_request.h"

namespace {

using ferrule_host::ChildOutcome;
using ferrule_host::ChildRequest;

// The 30 seconds are a bound for a hung script and not a time that a test waits for. The variable
// in the environment is there for the script that checks it was handed on.
ChildOutcome RunShell(const std::string& script, double timeoutSeconds = 30) {
  ChildRequest request;
  request.program = "/bin/sh";
  request.args = {"-c", script};
  request.environment = {{"FERRULE_CHILD_TEST", "given"}};
  request.timeoutSeconds = timeoutSeconds;
  return ferrule_host::RunChildProcess(request);
}

// The code is the exit status for a normal end, the signal number for a crash and 0 for a timeout.
// A child without a feeder must read an empty input at once; were it left waiting, the script that
// reads a line would time out. The sleeping script uses exec so that the killed process is the
// sleeper itself and no child of the shell survives. Signal 7 for a bus error is the Linux
// numbering on x86.
TEST(ChildProcess, EachEndIsToldApart) {
  const struct {
    const char* script;
    double timeout;
    ChildOutcome::End end;
    long code;
    const char* description;
  } cases[] = {
      {"exit 0", 30, ChildOutcome::End::kExited, 0, "exited with status 0"},
      {"exit 3", 30, ChildOutcome::End::kExited, 3, "exited with status 3"},
      {"test \"$FERRULE_CHILD_TEST\" = given", 30, ChildOutcome::End::kExited, 0,
       "exited with status 0"},
      {"read line; test -z \"$line\"", 30, ChildOutcome::End::kExited, 0, "exited with status 0"},
      {"kill -SEGV $$", 30, ChildOutcome::End::kCrashed, 11,
       "was killed by signal 11 (Segmentation fault)"},
      {"kill -BUS $$", 30, ChildOutcome::End::kCrashed, 7, "was killed by signal 7 (Bus error)"},
      {"exec sleep 30", 0.2, ChildOutcome::End::kTimedOut, 0,
       "did not end within 0.2 s and was killed"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.script);
    const ChildOutcome outcome = RunShell(entry.script, entry.timeout);
    EXPECT_EQ(outcome.end, entry.end);
    EXPECT_EQ(outcome.code, entry.code);
    EXPECT_EQ(outcome.description, entry.description);
  }
}

// A failed start is an outcome of its own, with the system's reason in the text, and is not
// confused with a program that ran and exited with an error.
TEST(ChildProcess, AProgramThatCannotBeStartedIsSaidSo) {
  ChildRequest request;
  request.program = "/no/such/program";
  const ChildOutcome outcome = ferrule_host::RunChildProcess(request);
  EXPECT_EQ(outcome.end, ChildOutcome::End::kNotStarted);
  EXPECT_EQ(outcome.description,
            "could not be started (\"/no/such/program\": No such file or directory)");
}

// What a request's child writes to our standard error, read back from a file that stands in
// for it during the run.
std::string OurStandardErrorDuring(const ChildRequest& request) {
  std::FILE* file = std::tmpfile();
  // The copy keeps the real standard error reachable while descriptor 2 points to the file. The
  // child inherits descriptor 2, so its output lands in the file without passing through this
  // process.
  const int saved = dup(STDERR_FILENO);
  dup2(fileno(file), STDERR_FILENO);
  ferrule_host::RunChildProcess(request);
  // Put back before the copy is closed, or later messages of the test program would go to the
  // temporary file.
  dup2(saved, STDERR_FILENO);
  close(saved);
  // The child wrote through the same open file, so the shared position stands at the end of its
  // text; without this step nothing would be read.
  std::rewind(file);
  std::string text;
  // The character is held in an int so that EOF stays distinct from a byte of 0xff.
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += char(c);
  std::fclose(file);
  return text;
}

TEST(ChildProcess, StandardOutputGoesToOurStandardErrorUnlessDiscarded) {
  for (const bool discard : {false, true}) {
    SCOPED_TRACE(discard ? "discarded" : "kept");
    ChildRequest request;
    request.program = "/bin/sh";
    request.args = {"-c", "echo out; echo err >&2"};
    request.discardOutput = discard;
    // Both lines go to one file in the order the shell wrote them, so the order can be compared.
    // Discarding affects standard output alone: "err" must arrive in both runs.
    EXPECT_EQ(OurStandardErrorDuring(request), discard ? "err\n" : "out\nerr\n");
  }
}

TEST(ChildProcess, AFeederWritesTheChildsInput) {
  // 8 << 20 is 8388608, the count that the second script looks for. Input this long cannot be
  // written ahead of the child's reading, so feeding and reading have to overlap.
  const std::string big(8 << 20, 'x');  // more than a pipe holds
  const struct {
    const char* script;
    std::string input;
    long code;
    bool fed;
  } cases[] = {
      {"read line; test \"$line\" = hello", "hello\n", 0, true},
      {"wc -c | grep -qx 8388608", big, 0, true},
      {"exit 5", big, 5, false},  // never reads: the feeder's write fails
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.script);
    ChildRequest request;
    request.program = "/bin/sh";
    request.args = {"-c", entry.script};
    // Capturing the row by reference is enough, as RunChildProcess is done before the loop moves
    // on. The feeder hands back the writer's result, and that becomes inputFed.
    request.feedInput = [&entry](const ferrule_host::ChildInputWriter& write) {
      return write(entry.input.data(), entry.input.size());
    };
    const ChildOutcome outcome = ferrule_host::RunChildProcess(request);
    EXPECT_EQ(outcome.end, ChildOutcome::End::kExited);
    EXPECT_EQ(outcome.code, entry.code);
    // A child that exits without reading breaks the pipe. That must neither end this process with
    // a signal nor change how the child's own end is reported, so "exit 5" still gives status 5.
    EXPECT_EQ(outcome.inputFed, entry.fed);
  }
}

TEST(ChildProcess, AProgramWithoutAFolderIsSearchedInPath) {
  ChildRequest request;
  request.program = "sh";
  request.args = {"-c", "exit 4"};
  const ChildOutcome outcome = ferrule_host::RunChildProcess(request);
  EXPECT_EQ(outcome.end, ChildOutcome::End::kExited);
  EXPECT_EQ(outcome.code, 4);
  // Without a feeder there was nothing that could fail, so the input counts as fed.
  EXPECT_TRUE(outcome.inputFed);
}

// The number a script wrote to `path` (0 when it wrote none).
pid_t NumberIn(const std::string& path) {
  // A missing or empty file leaves or sets the number at 0, which the caller must refuse before
  // using it as a process number.
  std::ifstream file(path);
  pid_t number = 0;
  file >> number;
  return number;
}

TEST(ChildProcess, AnOwnGroupIsKilledWholeWhenTheChildEnds) {
  // Named for this process: test programs of other builds may run beside it.
  const std::string pidFile =
      testing::TempDir() + "child_process_test_loop." + std::to_string(getpid()) + ".pid";
  // The three rows end the child in different ways while a sleeper it started still runs. The
  // script gets the file's path as $0 and writes the sleeper's number there. In the last row a
  // subshell starts the sleeper, so it is not even a direct child of the process that crashes.
  const struct {
    const char* script;
    double timeout;
    ChildOutcome::End end;
  } cases[] = {
      {"sleep 1000 & echo $! > \"$0\"; exit 0", 30, ChildOutcome::End::kExited},
      {"sleep 1000 & echo $! > \"$0\"; exec sleep 1000", 0.5, ChildOutcome::End::kTimedOut},
      {"(sleep 1000 & echo $! > \"$0\") & wait; kill -SEGV $$", 30, ChildOutcome::End::kCrashed},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.script);
    // Otherwise a script that failed to write its number would be judged by that of the row
    // before.
    std::remove(pidFile.c_str());
    ChildRequest request;
    request.program = "/bin/sh";
    request.args = {"-c", entry.script, pidFile};
    request.timeoutSeconds = entry.timeout;
    // This puts the child in a process group of its own, so that killing the group reaches the
    // sleeper but not the test program.
    request.ownGroup = true;
    EXPECT_EQ(ferrule_host::RunChildProcess(request).end, entry.end);
    const pid_t loop = NumberIn(pidFile);
    // Has to come before the calls of kill: process number 0 means the caller's own group, so the
    // SIGKILL below would end the test program itself.
    ASSERT_GT(loop, 0);
    // Signal 0 sends nothing and just asks whether the process exists.
    EXPECT_NE(kill(loop, 0), 0) << "process " << loop << " outlived its group";
    // Clears up after a failure, so that a sleeper does not stay for its 1000 seconds.
    if (kill(loop, 0) == 0) kill(loop, SIGKILL);
  }
  std::remove(pidFile.c_str());
}

TEST(ChildProcess, TheResultChannelIsBoundedAndNamedByItsOption) {
  // The option's name and the descriptor follow the given arguments, which is why the script sees
  // them as $0 and $1. Separate writes are joined, and a child that writes nothing gives an empty
  // result without an overflow. Past the limit the first bytes are kept: a limit of 4 turns ten
  // digits into "0123". The last row writes far more than its limit of 1048576 bytes, and the run
  // must still come to an end.
  const struct {
    const char* script;  // $0 is the option, $1 the channel's descriptor
    size_t limit;
    std::string result;
    bool overflowed;
  } cases[] = {
      {"test \"$0\" = --channel && printf 'verdict\\ndetail' >&\"$1\"", 100, "verdict\ndetail",
       false},
      {"printf abc >&\"$1\"; printf def >&\"$1\"", 100, "abcdef", false},
      {"exit 0", 100, "", false},
      {"printf 0123456789 >&\"$1\"", 4, "0123", true},
      {"head -c 8000000 /dev/zero >&\"$1\"", 1 << 20, std::string(1 << 20, '\0'), true},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.script);
    ChildRequest request;
    request.program = "/bin/sh";
    request.args = {"-c", entry.script};
    request.resultOption = "--channel";
    request.resultLimit = entry.limit;
    const ChildOutcome outcome = ferrule_host::RunChildProcess(request);
    EXPECT_EQ(outcome.result, entry.result);
    EXPECT_EQ(outcome.resultOverflowed, entry.overflowed);
  }
}

// The limit is in place by the time the child's input comes (validate's checks read theirs
// before they load the plug-in); before that, a fast child may run without it.
TEST(ChildProcess, AMemoryLimitBoundsTheChildsAddressSpace) {
  ChildRequest request;
  request.program = "/bin/sh";
  // The shell waits for its line before it asks for the limit, so the answer does not depend on
  // how fast it started.
  request.args = {"-c", "read line && test \"$(ulimit -v)\" = 65536"};  // KiB
  request.feedInput = [](const ferrule_host::ChildInputWriter& write) { return write("go\n", 3); };
  // 64 << 20 is 67108864 bytes. ulimit counts in KiB, so the script compares with 67108864 / 1024
  // = 65536.
  request.memoryLimitBytes = 64 << 20;
  const ChildOutcome outcome = ferrule_host::RunChildProcess(request);
  EXPECT_EQ(outcome.end, ChildOutcome::End::kExited);
  EXPECT_EQ(outcome.code, 0) << "the limit is not 64 MiB";
}

// In a process of its own, as the request to stop holds for the rest of the process's life.
TEST(ChildProcessDeathTest, ASignalToStopKillsTheChildInsteadOfEndingUs) {
  const auto stopThenRun = [] {
    // Must come before the raise: under the default handling SIGTERM would end this process at
    // once.
    ferrule_host::StopOnTerminationSignals();
    // The request is already there when the child is started, so the run must notice an earlier
    // signal and not just one that arrives while it waits. A request overlooked would leave the
    // sleeper running for 1000 seconds.
    raise(SIGTERM);
    ChildRequest request;
    request.program = "/bin/sh";
    request.args = {"-c", "exec sleep 1000"};
    request.ownGroup = true;
    const ChildOutcome outcome = ferrule_host::RunChildProcess(request);
    const bool stopped = outcome.end == ChildOutcome::End::kStopped && outcome.code == SIGTERM &&
                         outcome.description == "was killed as we were asked to stop (signal 15)" &&
                         ferrule_host::StopSignal() == SIGTERM;
    // The checks are folded into the exit status because a failed expectation inside the death
    // test's process would not reach the test program; its status does.
    std::exit(stopped ? 0 : 1);
  };
  EXPECT_EXIT(stopThenRun(), testing::ExitedWithCode(0), "");
}

}  // namespace
