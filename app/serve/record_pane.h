// The record pane: a record in the text form (sill/record_text.h), with the variables that
// differ from an earlier record marked.
//
// A variable is named by its path: the element names from the top record down, each after
// the first with its place among the siblings of that name, then the key:
// "movie/track[2]/@mwid". A variable differs when it is new, or its type or text form changed.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "sill/zrecord.h"

namespace ferrule_host {

// A variable's type and its value in the text form.
struct RecordValue {
  int type = 0;
  std::string text;
  bool operator==(const RecordValue& other) const {
    return type == other.type && text == other.text;
  }
};

// Path of each variable to its value, for comparing records.
using RecordValues = std::map<std::string, RecordValue>;

RecordValues CollectValues(const zRecord& record);

// { "text": the text form,
//   "segments": [ { "text" } or { "text", "changed": PATH } ]   the text cut so that each
//                                      changed variable's attribute is a segment of its own
//   "changed": [ PATH ], "removed": [ PATH ]  (paths of `before` that `record` lacks),
//   "changes": [ { "path", "element", "key", "old", "new" } ]   each changed or removed
//                                      variable for people: "element" as "movie" or
//                                      "track 2", "old" null for a new variable and "new"
//                                      null for a removed one }
nlohmann::ordered_json RecordPaneJson(const zRecord& record, const RecordValues& before);

}  // namespace ferrule_host
