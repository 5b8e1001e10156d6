// ePatois: the host's localised strings.
//
// The process's table (Default) is filled by the host at start-up, before any glass is made;
// after that it is only read, from any thread. A table of one's own (tests) is the caller's.
#pragma once

#include "loom/loom_api.h"

class LOOM_API ePatois {
 public:
  ePatois();
  ~ePatois();
  ePatois(const ePatois&) = delete;
  ePatois& operator=(const ePatois&) = delete;

  // The process's string table, owned by loom; never null.
  // [thread-safe]
  static ePatois* Default();

  // The text of `key`, or `key` itself when the table lacks it ("" for null). The text is
  // the table's, valid until that key is set again or the table goes. Copies nothing.
  // [thread-safe] while nobody fills the table
  const char* Lookup(const char* key) const;

  // Loads a string table file: <strings><string key="..." text="..."/>...</strings>. Adds to
  // (and overrides) what is there; a key given twice keeps its last text. False, and the
  // table unchanged, when the file cannot be read or parsed, or is not such a table (other
  // elements, a missing key or text).
  // [main-thread] before any glass is made
  bool LoadTable(const char* path);
  // Sets the text of `key` (copied; null text stores ""); a null key does nothing.
  // [main-thread] before any glass is made
  void SetText(const char* key, const char* text);

 private:
  struct Texts;   // patois.cpp: kept out of the layout, which holds no standard-library type
  Texts* texts_;  // owned
};
