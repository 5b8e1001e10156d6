// A table row that compares a value with its baseline: their ratio and, when there is a
// goal, whether the ratio meets it.
#pragma once

#include <string>

#include "result_table.h"

struct Measured {
  double value;      // negative: not measured
  std::string text;  // the value as the table shows it
};

// `goal` 0: a row without a goal. A ratio of values not measured shows "-", and so does its
// "met".
TableRow RatioRow(std::string measure, const Measured& value, std::string baseline,
                  const Measured& base, double goal);

// "<= GOAL", the text of a goal.
std::string GoalText(double goal);
// "yes" when `ratio` meets `goal`, "NO" when it does not, "-" when the ratio (negative) was
// not measured.
std::string MetText(double ratio, double goal);
