// A check of ferrule-host validate with its name, its title and the checks it needs, which
// run before it: when one of them fails, it is skipped (check_selection.h). The checks
// themselves are check_bodies.h; the command runs them through the session engine.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "validate/check_result.h"

namespace ferrule_host {

struct NamedCheck {
  std::string id;     // "group.name", no spaces: as the report prints it and --only takes it
  std::string title;  // what it checks, in a few words
  std::vector<std::string> needs;  // the ids of the checks it depends on directly
  std::function<CheckResult(const ValidateContext&)> run;

  // The part of the id before its first dot: "object" for "object.interfaces".
  std::string Group() const { return id.substr(0, id.find('.')); }
};

// Where validate's checks come from: the session engine, which holds them and the string
// table their panels read.
struct CheckEngine {
  std::vector<NamedCheck> checks;
  // Loads the string table as `program`, a warning on the stream when it cannot.
  std::function<void(const std::string& program, std::ostream& err)> loadStringTable;
};

// The check of `checks` whose id is `id`, or null when there is none.
const NamedCheck* FindCheck(const std::vector<NamedCheck>& checks, const std::string& id);

// The ids of `checks` with their titles beside them, one a line.
std::string CheckNameList(const std::vector<NamedCheck>& checks);

}  // namespace ferrule_host
