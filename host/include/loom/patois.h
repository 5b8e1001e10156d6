// ePatois: the host's localised strings.
#pragma once

#include <string>
#include <unordered_map>

#include "loom/loom_api.h"

class LOOM_API ePatois {
 public:
  // The process's string table. The host fills it at start-up, before any glass is made;
  // after that it is only read, from any thread.
  static ePatois* Default();

  // The text of `key`, or `key` itself when the table lacks it. Valid while the table lives.
  const char* Lookup(const char* key) const;

  // Loads a string table file: <strings><string key="..." text="..."/>...</strings>. Adds to
  // (and overrides) what is there. False, and the table unchanged, when the file cannot be
  // read or parsed, or is not such a table (other elements, a missing key or text).
  bool LoadTable(const char* path);
  void SetText(const char* key, const char* text);

 private:
  std::unordered_map<std::string, std::string> texts_;
};
