// Names close to one a user mistyped, for "did you mean" hints: by edit distance
// (insertions, deletions, substitutions of bytes), within a third of the name's length and
// at least 2.
#pragma once

#include <string>
#include <vector>

namespace ferrule_host {

// At most `most` of `candidates` near `name`, nearest first, ties in the candidates' order.
std::vector<std::string> NearestNames(const std::string& name,
                                      const std::vector<std::string>& candidates, size_t most);
// ` (did you mean "a" or "b"?)` with up to three nearest names, or "" when none is near.
std::string DidYouMean(const std::string& name, const std::vector<std::string>& candidates);

}  // namespace ferrule_host
