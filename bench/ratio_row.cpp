/*
 * Divides a measured value by its baseline and words the result, with -1 standing for a ratio that
 * could not be formed.
 */
#include "ratio_row.h"

#include <utility>

TableRow RatioRow(std::string measure, const Measured& value, std::string baseline,
                  const Measured& base, double goal) {
  // A zero baseline is refused as well, which avoids a division by zero.
  const double ratio = value.value >= 0 && base.value > 0 ? value.value / base.value : -1;
  TableRow row;
  row.measure = std::move(measure);
  row.value = value.text;
  row.baseline = std::move(baseline);
  row.baselineValue = base.text;
  row.ratio = FormatNumber(ratio, 2);
  if (goal > 0) {
    row.goal = GoalText(goal);
    row.met = MetText(ratio, goal);
  }
  return row;
}

std::string GoalText(double goal) {
  return "<= " + FormatNumber(goal, goal < 10 ? 2 : 0);
}

std::string MetText(double ratio, double goal) {
  // Compares the unrounded ratio: 1.054 against 1.05 is "NO" although the table shows 1.05.
  return ratio < 0 ? "-" : ratio <= goal ? "yes" : "NO";
}
