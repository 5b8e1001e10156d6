// Which of the validator's checks run, and which of them are skipped because a check they
// need failed. --only and --skip take check ids and glob patterns ("object.*", "panel.?o*"):
// `*` stands for any run of characters, `?` for one.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "validate/check_list.h"
#include "validate/check_result.h"

namespace ferrule_host {

// True when `pattern` matches the whole of `text`.
bool GlobMatches(const std::string& pattern, const std::string& text);

// The checks of `checks` that a word of `only` matches (all when it is empty) and none of
// `skip`, in their order. False and what is wrong in `error` when a word matches no check.
bool SelectChecks(const std::vector<NamedCheck>& checks, const std::vector<std::string>& only,
                  const std::vector<std::string>& skip, std::vector<const NamedCheck*>* selected,
                  std::string* error);

// The checks that failed so far, so that a check that needs one of them is skipped. A check
// whose need was not run (not selected) runs all the same.
class DependencyGate {
 public:
  // The skip of `check` when a check it needs failed or was skipped for one; else nullopt.
  std::optional<CheckResult> SkipFor(const NamedCheck& check) const;
  // `result` of `check`, as it ended (or was skipped by SkipFor).
  void Record(const NamedCheck& check, const CheckResult& result, bool skippedByGate);

 private:
  std::map<std::string, std::string> cause_;  // id: the failed check it comes down to
};

}  // namespace ferrule_host
