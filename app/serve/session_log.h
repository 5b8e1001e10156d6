// SessionLog: what the preview did since its panel was last made, loaded or reset, kept by the
// server so that every page (a reload, a second tab) shows and downloads the same session.
// It holds the record the panel showed when the session began (none when GetSettings failed),
// the creation flags it began with, and the script line of every action since.
//
// Script() is the session as a script that `ferrule-host --settings settings.xml session.txt`
// replays, settings.xml holding Settings(): that makes the panel with no flags, so other
// flags make it again first; it ends with get, which prints the record. Not thread-safe: the
// preview calls it under its lock.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace ferrule_host {

class SessionLog {
 public:
  // A new session from `settings` (the text form) with `flags`; the lines so far are dropped.
  void Start(std::optional<std::string> settings, uint32_t flags);
  void Add(std::string line);

  const std::optional<std::string>& Settings() const { return settings_; }
  std::string Script() const;
  // { "flags": N, "lines": [ line, ... ], "settings": whether there are settings }
  nlohmann::ordered_json Summary() const;

 private:
  std::optional<std::string> settings_;
  uint32_t flags_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace ferrule_host
