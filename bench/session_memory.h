// Peak resident memory of a reference-host session: `ferrule-host` run with a script fed
// through its standard input (`-`), its output discarded.
//
// The host runs under /usr/bin/time, which reports its peak. A child started straight from
// this process would not do: Linux carries the peak of this (large) process over the exec
// into the child's own.
#pragma once

#include <string>

#include "program_run.h"

struct SessionRun {
  std::string host;          // the ferrule-host program
  std::string pluginFolder;  // its --plugin-dir
  std::string settingsFile;  // its --settings; "" for none
};

struct SessionPeak {
  long peakKiB = 0;   // the host's peak resident set, in KiB
  std::string error;  // "" when the session ran and exited with status 0
};

// `reportFile` is where /usr/bin/time writes the peak (overwritten).
SessionPeak MeasureSessionPeak(const SessionRun& run, const ferrule_host::ChildInputFeeder& script,
                               const std::string& reportFile);

// A script of `rounds` rounds of `apply recordFile` and `get`, written block by block so that
// it is never held whole.
ferrule_host::ChildInputFeeder RoundsScript(const std::string& recordFile, long rounds);
// A script of the given text.
ferrule_host::ChildInputFeeder TextScript(const std::string& text);
