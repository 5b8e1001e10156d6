// SessionScriptFile: the script of a preview session (`ferrule-host serve --record FILE`),
// appended to FILE as the session goes, so that `ferrule-host --settings START FILE` replays
// it, START being the settings the preview started with.
//
// A user's action is written as its script line (user_action.h). Settings that go into the
// panel otherwise (loaded, or kept when the panel is made again) are saved beside FILE, as
// FILE-N.xml with the first N not taken, and written as "apply FILE-N.xml"; settings the same
// as the last ones saved apply that file again instead of saving another. A settings file is
// only ever created new, in FILE's folder: a name that is taken, by a file or by a link
// (dangling or not), is skipped, and nothing is written through a link. A panel made again
// is "create N". Every line starts on a line of its own and is flushed at once. Finish ends
// the script with "get", so that its replay prints the record the session ended with.
//
// Without Open, or once writing failed, every call does nothing. Not thread-safe: the
// preview calls it under its lock.
#pragma once

#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>

#include "sill/zrecord.h"

namespace ferrule_host {

class SessionScriptFile {
 public:
  // Opens `path` for appending. False and why in `error` when it cannot be written. A later
  // failure to write is told once on `warnings`, which must outlive this object.
  bool Open(const std::string& path, std::ostream& warnings, std::string* error);

  void Append(const std::string& line);
  // `settings` saved beside the file (or the last file saved, when they are the same), and
  // the line that applies them.
  void Apply(const zRecord& settings);
  // The line that makes the panel again with `flags`.
  void Create(uint32_t flags);
  // Writes the closing "get" and closes the file; later calls do nothing.
  void Finish();

 private:
  bool IsOpen() const { return out_.is_open(); }
  // Saves `text` as a new FILE-N.xml; its name without the folder, or "" after Fail.
  std::string SaveSettings(const std::string& text);
  void Fail(const std::string& what);

  std::string path_;
  std::ofstream out_;
  std::ostream* warnings_ = nullptr;
  int next_number_ = 1;     // the N to try first for the next FILE-N.xml
  std::string saved_name_;  // the last settings file saved, "" before the first
  std::string saved_text_;  // what it holds
};

}  // namespace ferrule_host
