/*
 * Finds a check by its exact id, and lays out ids and titles in two columns.
 */
#include "validate/check_list.h"

#include <algorithm>

namespace ferrule_host {

const NamedCheck* FindCheck(const std::vector<NamedCheck>& checks, const std::string& id) {
  const auto found = std::find_if(checks.begin(), checks.end(),
                                  [&id](const NamedCheck& check) { return check.id == id; });
  // Points into `checks`, so it holds only while that vector lives unchanged.
  return found != checks.end() ? &*found : nullptr;
}

std::string CheckNameList(const std::vector<NamedCheck>& checks) {
  size_t width = 0;
  for (const NamedCheck& check : checks) width = std::max(width, check.id.size());
  std::string list;
  for (const NamedCheck& check : checks) {
    // With a longest id of 10 characters, an id of 4 gets 8 spaces and the longest gets 2.
    list += check.id + std::string(width + 2 - check.id.size(), ' ') + check.title + "\n";
  }
  return list;
}

}  // namespace ferrule_host
