// Peak resident memory of a reference-host session: `ferrule-host` run as a child process
// with a script, fed through its standard input, that pushes a record in (`apply FILE`) and
// reads the settings back (`get`) a number of rounds. Its output is discarded.
#pragma once

#include <string>

struct SessionRun {
  std::string host;          // the ferrule-host program
  std::string pluginFolder;  // its --plugin-dir
  std::string recordFile;    // the record that each round applies (an absolute path)
};

struct SessionPeak {
  long peakKiB = 0;   // the child's peak resident set (getrusage), in KiB
  std::string error;  // "" when the session ran and exited with status 0
};

SessionPeak MeasureSessionPeak(const SessionRun& run, long rounds);
