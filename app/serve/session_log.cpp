/*
 * Collects a session's script lines from its last Start and joins them into a script when asked.
 */
#include "serve/session_log.h"

#include <utility>

#include "serve/user_action.h"

namespace ferrule_host {

void SessionLog::Start(std::optional<std::string> settings, uint32_t flags) {
  settings_ = std::move(settings);
  flags_ = flags;
  lines_.clear();
}

void SessionLog::Add(std::string line) {
  lines_.push_back(std::move(line));
}

std::string SessionLog::Script() const {
  std::string script = "# ferrule-host --settings settings.xml session.txt\n";
  // Flags of 12 put "create 0xC" before the first action; a replay starts with no flags, so 0
  // needs no line.
  if (flags_ != 0) script += CreateLine(flags_) + "\n";
  for (const std::string& line : lines_) script += line + "\n";
  return script + "get\n";
}

nlohmann::ordered_json SessionLog::Summary() const {
  return {{"flags", flags_}, {"lines", lines_}, {"settings", settings_.has_value()}};
}

}  // namespace ferrule_host
