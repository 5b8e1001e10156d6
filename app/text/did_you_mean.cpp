/*
 * Builds the hint by asking NearestName for the best match up to three times, taking each answer
 * off the list.
 */
#include "text/did_you_mean.h"

#include <algorithm>

#include "text/nearest_name.h"

namespace ferrule_host {

std::string DidYouMean(const std::string& word, std::vector<std::string> names) {
  constexpr int kMostNames = 3;
  std::string hint;
  for (int found = 0; found < kMostNames; ++found) {
    const std::string nearest = NearestName(word, names);
    if (nearest.empty()) break;
    hint += (found == 0 ? " (did you mean \"" : " or \"") + nearest + "\"";
    // Removes every copy, so a name shared by several views is offered once.
    names.erase(std::remove(names.begin(), names.end(), nearest), names.end());
  }
  return hint.empty() ? "" : hint + "?)";
}

}  // namespace ferrule_host
