/*
 * Picks the candidate with the smallest edit distance to a word, within a limit that grows with
 * the word's length. EditDistance fills its table row by row; NearestName calls it per candidate
 * and keeps the best so far.
 */
#include "text/nearest_name.h"

#include <algorithm>
#include <cstddef>

namespace ferrule_host {

namespace {

// The optimal string alignment distance between `a` and `b`.
size_t EditDistance(const std::string& a, const std::string& b) {
  // Three rows of the table: the one before the previous, the previous and the current.
  std::vector<size_t> before(b.size() + 1);
  std::vector<size_t> previous(b.size() + 1);
  std::vector<size_t> current(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
      // Swapped neighbours: "ab" to "ba" costs before[0] + 1 = 1, where substitutions alone would
      // cost 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        current[j] = std::min(current[j], before[j - 2] + 1);
      }
    }
    std::swap(before, previous);
    // After both swaps the oldest row is `current`, free to be overwritten, and the row just
    // finished is `previous`, which the return reads.
    std::swap(previous, current);
  }
  return previous[b.size()];
}

}  // namespace

std::string NearestName(const std::string& word, const std::vector<std::string>& names) {
  if (std::find(names.begin(), names.end(), word) != names.end()) return "";
  const size_t allowed = word.size() / 3;
  std::string nearest;
  // One above the limit, so that the strict comparison accepts distances up to `allowed`: 5
  // letters allow 5 / 3 = 1.
  size_t nearestDistance = allowed + 1;
  for (const std::string& name : names) {
    const size_t distance = EditDistance(word, name);
    if (distance < nearestDistance) {
      nearest = name;
      nearestDistance = distance;
    }
  }
  return nearest;
}

}  // namespace ferrule_host
