// The name a user most likely meant when a word names nothing: the nearest by edit distance
// (insertions, deletions, substitutions and swaps of neighbours each count one).
#pragma once

#include <string>
#include <vector>

namespace ferrule_host {

// The name of `names` nearest to `word`, when it is near enough to be a slip of the keyboard
// (at most a third of its letters differ, so a word of one or two letters is never near);
// "" when none is, or `word` is one of `names`. Ties go to the first in `names`.
std::string NearestName(const std::string& word, const std::vector<std::string>& names);

}  // namespace ferrule_host
