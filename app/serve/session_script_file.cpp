/*
 * Appends a session to its script file, an open out_ being the one sign that recording is on:
 * Append and Apply return at once when it is closed, and Fail closes it after its warning.
 * Settings first become text, which SaveSettings puts in a numbered file; the line naming that
 * file is appended only once it exists.
 */
#include "serve/session_script_file.h"

#include <filesystem>

#include "serve/new_file.h"
#include "serve/user_action.h"
#include "sill/record_text.h"

namespace ferrule_host {

namespace {

namespace fs = std::filesystem;

// How many taken FILE-N.xml names in a row a save steps over before it gives up.
constexpr int kMostTakenNames = 10000;

// True when the file at `path` has bytes and the last is not a line break.
bool EndsInsideALine(const fs::path& path) {
  // Opened at its end, so tellg gives the size; a file that is missing or empty has no line to
  // finish.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in.is_open() || in.tellg() <= 0) return false;
  in.seekg(-1, std::ios::end);
  return in.get() != '\n';
}

}  // namespace

bool SessionScriptFile::Open(const std::string& path, std::ostream& warnings, std::string* error) {
  // A script that ends without a line break would glue the first recorded line to its last.
  const bool lineOpen = EndsInsideALine(fs::u8path(path));
  out_.open(fs::u8path(path), std::ios::binary | std::ios::app);
  if (!out_.is_open()) {
    *error = path + ": cannot write the session script there";
    return false;
  }
  path_ = path;
  warnings_ = &warnings;
  if (lineOpen) out_ << '\n';
  return true;
}

void SessionScriptFile::Append(const std::string& line) {
  if (!IsOpen()) return;
  // The flush makes a failed write show in the stream's state now, for the check that follows.
  out_ << line << '\n' << std::flush;
  if (!out_) Fail("cannot write the session script");
}

void SessionScriptFile::Apply(const zRecord& settings) {
  if (!IsOpen()) return;
  std::string text = zRecordText::Write(settings).CString();
  // The name is tested too, because saved_text_ is also empty before the first save.
  if (saved_name_.empty() || text != saved_text_) {
    const std::string name = SaveSettings(text);
    if (name.empty()) return;
    saved_name_ = name;
    saved_text_ = std::move(text);
  }
  Append("apply " + saved_name_);
}

void SessionScriptFile::Create(uint32_t flags) {
  Append(CreateLine(flags));
}

void SessionScriptFile::Finish() {
  Append("get");
  out_.close();
}

std::string SessionScriptFile::SaveSettings(const std::string& text) {
  const fs::path script = fs::u8path(path_);
  const std::string stem = script.stem().u8string();
  // next_number_ outlasts the call, so later saves do not retry names found taken. For session.txt
  // with session-1.xml and session-2.xml taken, session-3.xml is written and next_number_ ends at
  // 4.
  for (int tried = 0; tried < kMostTakenNames; ++tried, ++next_number_) {
    std::string name = stem + "-" + std::to_string(next_number_) + ".xml";
    const fs::path file = fs::path(script).replace_filename(fs::u8path(name));
    std::string error;
    switch (WriteNewFile(file.string(), text, &error)) {
      case NewFileResult::kWritten:
        // The return skips the loop's own increment.
        ++next_number_;
        return name;
      case NewFileResult::kTaken:
        continue;
      case NewFileResult::kFailed:
        Fail("cannot save the settings as " + file.u8string() + ": " + error);
        return "";
    }
  }
  Fail("cannot save the settings: the next " + std::to_string(kMostTakenNames) + " names " + stem +
       "-N.xml are all taken");
  return "";
}

void SessionScriptFile::Fail(const std::string& what) {
  *warnings_ << "ferrule-host serve: " << path_ << ": " << what
             << "; the session is no longer recorded\n";
  out_.close();
}

}  // namespace ferrule_host
