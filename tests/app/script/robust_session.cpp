/*
 * Runs the plug-in for tests and reports host problems as test failures. The RobustSession
 * constructor loads the string table, opens a session on a plug-in folder, hands over the settings
 * and only then makes the panel. From there tests drive the session directly, and Video and Audio
 * go through ReadBack, so the value they return comes from a record checked on that same call.
 * Failures here are mostly non-fatal expectations; only a session that cannot open ends the
 * process.
 */
#include "robust_session.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "loom/patois.h"
#include "session/record_file.h"
#include "sill/record_text.h"
#include "validate/built_record_check.h"

namespace {

// Takes the first variable whose name matches exactly. A value that is itself the word missing
// cannot be told from an absent key.
std::string ValueOf(const zRecord& track, const char* key) {
  for (size_t i = 0; i < track.VariableCount(); ++i) {
    if (std::string(track.VariableName(i)) == key) {
      return zRecordText::FormatValue(track, i).CString();
    }
  }
  return "missing";
}

}  // namespace

zRecord ParseRecord(const std::string& text) {
  zRecord record;
  std::string error;
  EXPECT_TRUE(ferrule_host::ReadRecordText(text, record, &error)) << error << "\n" << text;
  return record;
}

std::string Text(const zRecord& record) {
  return zRecordText::Write(record).CString();
}

std::string TestName(const std::string& what) {
  std::string name;
  // The cast matters because isalnum is undefined for negative char values, which bytes past ASCII
  // can be. Each byte gives one character, so "a b" becomes "a_b".
  for (char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

PluginFolderCopy::PluginFolderCopy() {
  std::error_code error;
  std::filesystem::copy(FERRULE_PLUGIN_DIR, std::filesystem::u8path(folder_.Path()),
                        std::filesystem::copy_options::recursive, error);
  EXPECT_FALSE(error) << "cannot copy the plug-in folder: " << error.message();
}

void PluginFolderCopy::Replace(const std::string& name, const std::string& bytes) const {
  EXPECT_TRUE(folder_.Write(name, bytes)) << "cannot write " << name;
}

void PluginFolderCopy::Remove(const std::string& name) const {
  std::error_code ignored;
  std::filesystem::remove(std::filesystem::u8path(folder_.File(name)), ignored);
}

RobustSession::RobustSession(const zRecord& settings, uint32_t flags, long createStatus,
                             const std::string& pluginDir) {
  // A function-local static loads the table once per process, while the expectation below runs for
  // each session, so a failed load marks each test that opens one.
  static const bool tableLoaded = ePatois::Default()->LoadTable(LOOM_STRINGS_FILE);
  EXPECT_TRUE(tableLoaded);
  std::string error;
  session_ = ferrule_host::Session::Open(pluginDir, &error);
  if (session_ == nullptr) {
    ADD_FAILURE() << "cannot open a session: " << error;
    // A constructor cannot return a failure, and the tests would go on to dereference the null
    // session.
    std::abort();
  }
  session_->SetHostSettings(settings);
  EXPECT_EQ(session_->CreatePanel(flags), createStatus);
}

zRecord RobustSession::ReadBack() const {
  zRecord settings;
  EXPECT_EQ(session_->GetSettings(settings), 0);
  const std::string problem = BuiltRecordProblem(settings, 0);
  EXPECT_EQ(problem, "") << Text(settings);
  return settings;
}

std::string RobustSession::Video(const char* key) const {
  const zRecord settings = ReadBack();
  // Relies on the read-back order: exactly two children, video first and audio last. Another count
  // gives "no tracks", which fails the caller's comparison.
  return settings.ChildCount() == 2 ? ValueOf(*settings.FirstChild(), key) : "no tracks";
}

std::string RobustSession::Audio(const char* key) const {
  const zRecord settings = ReadBack();
  return settings.ChildCount() == 2 ? ValueOf(*settings.LastChild(), key) : "no tracks";
}
