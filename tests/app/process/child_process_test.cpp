// Running a child process with a time limit: how each way of ending is told apart.
#include "process/child_process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ferrule_host::ChildOutcome;
using ferrule_host::ChildRequest;

ChildOutcome RunShell(const std::string& script, double timeoutSeconds = 30) {
  ChildRequest request;
  request.program = "/bin/sh";
  request.args = {"-c", script};
  request.environment = {{"FERRULE_CHILD_TEST", "given"}};
  request.timeoutSeconds = timeoutSeconds;
  return ferrule_host::RunChildProcess(request);
}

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

TEST(ChildProcess, AProgramThatCannotBeStartedIsSaidSo) {
  ChildRequest request;
  request.program = "/no/such/program";
  const ChildOutcome outcome = ferrule_host::RunChildProcess(request);
  EXPECT_EQ(outcome.end, ChildOutcome::End::kNotStarted);
  EXPECT_EQ(outcome.description,
            "could not be started (\"/no/such/program\": No such file or directory)");
}

}  // namespace
