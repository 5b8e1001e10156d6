#include "serve/session_script_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "sill/record_text.h"

namespace ferrule_host {

namespace {

namespace fs = std::filesystem;

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

bool SessionScriptFile::Open(const std::string& path, std::ostream& warnings, std::string* error) {
  out_.open(fs::u8path(path), std::ios::binary | std::ios::app);
  if (!out_.is_open()) {
    *error = path + ": cannot write the session script there";
    return false;
  }
  path_ = path;
  warnings_ = &warnings;
  return true;
}

void SessionScriptFile::Append(const std::string& line) {
  if (!IsOpen()) return;
  out_ << line << '\n' << std::flush;
  if (!out_) Fail("cannot write the session script");
}

void SessionScriptFile::Apply(const zRecord& settings) {
  if (!IsOpen()) return;
  const std::string name = FreeSettingsName();
  const fs::path file = fs::u8path(path_).replace_filename(fs::u8path(name));
  std::ofstream saved(file, std::ios::binary);
  saved << zRecordText::Write(settings).CString();
  saved.close();
  if (!saved) return Fail("cannot save the settings as " + file.u8string());
  Append("apply " + name);
}

void SessionScriptFile::Create(uint32_t flags) {
  Append("create " + Hex(flags));
}

std::string SessionScriptFile::FreeSettingsName() const {
  const fs::path script = fs::u8path(path_);
  const std::string stem = script.stem().u8string();
  std::error_code ignored;
  for (int n = 1;; ++n) {
    std::string name = stem + "-" + std::to_string(n) + ".xml";
    if (!fs::exists(fs::path(script).replace_filename(fs::u8path(name)), ignored)) return name;
  }
}

void SessionScriptFile::Fail(const std::string& what) {
  *warnings_ << "ferrule-host serve: " << path_ << ": " << what
             << "; the session is no longer recorded\n";
  out_.close();
}

}  // namespace ferrule_host
