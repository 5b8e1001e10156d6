/*
 * Selects checks by glob patterns and works out which later ones a failure rules out. SelectChecks
 * first refuses a word that matches nothing, then filters in list order. DependencyGate is used
 * while the checks run: SkipFor is asked before a check, and Record must get its outcome, gate
 * skips included, before a dependent check comes up, or the failure does not travel on.
 */
#include "validate/check_selection.h"

#include <algorithm>

namespace ferrule_host {

namespace {

bool MatchesAny(const std::vector<std::string>& patterns, const std::string& id) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&id](const std::string& pattern) { return GlobMatches(pattern, id); });
}

// The first word of `words` that matches no check, "" when each matches one.
std::string UnmatchedWord(const std::vector<NamedCheck>& checks,
                          const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (std::none_of(checks.begin(), checks.end(),
                     [&word](const NamedCheck& check) { return GlobMatches(word, check.id); })) {
      return word;
    }
  }
  return "";
}

}  // namespace

bool GlobMatches(const std::string& pattern, const std::string& text) {
  // Backtracking to the last `*`: linear in practice, and at worst their product.
  size_t p = 0, t = 0, star = std::string::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p, ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++, resume = t;
    } else if (star != std::string::npos) {
      // Lets the last star take one more character and tries again. For "*ab" on "aab" the star
      // first takes nothing and 'b' fails on the second 'a'; then it takes one 'a' and the rest
      // matches.
      p = star + 1, t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool SelectChecks(const std::vector<NamedCheck>& checks, const std::vector<std::string>& only,
                  const std::vector<std::string>& skip, std::vector<const NamedCheck*>* selected,
                  std::string* error) {
  for (const auto& [option, words] : {std::pair{"--only", &only}, std::pair{"--skip", &skip}}) {
    if (const std::string word = UnmatchedWord(checks, *words); !word.empty()) {
      *error = "\"" + word + "\" in " + option + " matches no check; the checks are:\n" +
               CheckNameList(checks);
      // Drops the newline that ends the list.
      error->pop_back();
      return false;
    }
  }
  for (const NamedCheck& check : checks) {
    // A check that both lists match is left out: `skip` wins.
    if ((only.empty() || MatchesAny(only, check.id)) && !MatchesAny(skip, check.id)) {
      selected->push_back(&check);
    }
  }
  return true;
}

std::optional<CheckResult> DependencyGate::SkipFor(const NamedCheck& check) const {
  for (const std::string& need : check.needs) {
    const auto found = cause_.find(need);
    // A need without an entry passed, was not selected, or was skipped for a reason of its own;
    // none of these blocks the check.
    if (found == cause_.end()) continue;
    if (found->second == need) return Skip("needs " + need + ", which failed");
    return Skip("needs " + need + ", which was skipped: " + found->second + " failed");
  }
  return std::nullopt;
}

void DependencyGate::Record(const NamedCheck& check, const CheckResult& result,
                            bool skippedByGate) {
  if (result.verdict == Verdict::kFail) {
    // A failed check is its own cause, which is how SkipFor tells a failed need from a skipped
    // one.
    cause_[check.id] = check.id;
  } else if (skippedByGate) {
    for (const std::string& need : check.needs) {
      if (const auto found = cause_.find(need); found != cause_.end()) {
        // Hands on the root failure: if B needs A and A failed, B's cause is A, and a check that
        // needs B is skipped with A named as the one that failed.
        cause_[check.id] = found->second;
        return;
      }
    }
  }
}

}  // namespace ferrule_host
