// The hint after a name that names nothing: " (did you mean "a" or "b"?)" with up to three
// of the nearest names (nearest_name.h), nearest first.
#pragma once

#include <string>
#include <vector>

namespace ferrule_host {

// The hint for `word` among `names`, or "" when none is near.
std::string DidYouMean(const std::string& word, std::vector<std::string> names);

}  // namespace ferrule_host
