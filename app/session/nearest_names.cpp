/*
 * Ranks candidate names by edit distance to a mistyped one and words the nearest as a hint.
 * NearestNames filters and sorts by EditDistance, and DidYouMean formats up to three of its
 * results.
 */
#include "app/session/nearest_names.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace ferrule_host {

namespace {

// Keeps one row of the distance table: row[j] is the distance from the first i bytes of a to the
// first j of b. "ab" against "b" starts as 0 1, becomes 1 1, then 2 1, giving 1.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t substitution = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
      // Saves the previous row's entry before it is overwritten; the next column's substitution
      // needs it.
      diagonal = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, substitution});
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> NearestNames(const std::string& name,
                                      const std::vector<std::string>& candidates, size_t most) {
  // A 6-byte name allows 2 edits, a 12-byte name 4.
  const size_t limit = std::max<size_t>(2, name.size() / 3);
  std::vector<std::pair<size_t, const std::string*>> near;
  for (const std::string& candidate : candidates) {
    const size_t distance = EditDistance(name, candidate);
    if (distance <= limit) near.emplace_back(distance, &candidate);
  }
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (size_t i = 0; i < near.size() && i < most; ++i) names.push_back(*near[i].second);
  return names;
}

std::string DidYouMean(const std::string& name, const std::vector<std::string>& candidates) {
  const std::vector<std::string> names = NearestNames(name, candidates, 3);
  if (names.empty()) return "";
  std::string hint = " (did you mean";
  for (size_t i = 0; i < names.size(); ++i) {
    hint += i == 0 ? " " : " or ";
    hint += "\"" + names[i] + "\"";
  }
  return hint + "?)";
}

}  // namespace ferrule_host
