// Peak resident memory of a reference-host session: `ferrule-host` run with a script, fed
// through its standard input, that pushes a record in (`apply FILE`) and reads the settings
// back (`get`) a number of rounds. Its output is discarded.
//
// The host runs under /usr/bin/time, which reports its peak. A child forked from this
// process would not do: Linux carries the peak of the forked copy of this (large) process
// over the exec into the child's own.
#pragma once

#include <string>

struct SessionRun {
  std::string host;          // the ferrule-host program
  std::string pluginFolder;  // its --plugin-dir
  std::string recordFile;    // the record that each round applies (an absolute path)
};

struct SessionPeak {
  long peakKiB = 0;   // the host's peak resident set, in KiB
  std::string error;  // "" when the session ran and exited with status 0
};

// `reportFile` is where /usr/bin/time writes the peak (overwritten).
SessionPeak MeasureSessionPeak(const SessionRun& run, long rounds, const std::string& reportFile);
