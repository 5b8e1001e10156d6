// Whole-process times: how long a program takes from its start to its exit, as the person or
// script that runs it waits for it (wall-clock time: loading and linking included).
#pragma once

#include <string>
#include <vector>

struct ProcessTimes {
  // Median wall-clock nanoseconds of each command, in the order given; negative for a command
  // that failed (its reason in `error`).
  std::vector<double> nanoseconds;
  std::string error;
};

// Runs each command `runs` times, the commands taking turns so that a change of machine load
// spreads over all of them.
ProcessTimes MedianProcessTimes(const std::vector<std::vector<std::string>>& commands, int runs);
