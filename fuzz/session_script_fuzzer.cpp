// Fuzz target: the bytes are a ferrule-host session script, run line by line against the real
// plug-in library through the host's session library: loaded from the build's plug-in folder,
// a panel created with the example settings record, then any actions in any order (edits
// with any values, commands, dialogs opened and closed, panels closed and re-created, records
// applied from tests/scripts/records). A line that the host refuses is skipped and the run
// goes on, so that one bad line does not end the exploration.
//
// Checks, after every line: GetSettings gives a well-formed record while there is a panel,
// and -3032 while there is none. Leaks are the sanitizer's to find.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "fuzz_check.h"
#include "loader/host_layout.h"
#include "loader/plugin_library.h"
#include "loom/patois.h"
#include "script/script_action.h"
#include "script/script_runner.h"
#include "sdk/export_gui.h"
#include "session/record_file.h"
#include "session/session.h"
#include "sill/zrecord.h"
#include "validate/built_record_check.h"

namespace {

const std::string kRecordFolder = FERRULE_SOURCE_DIR "/tests/scripts/records";

struct Run {
  // Holds the plug-in library loaded for the whole run, so that a session's unloading does
  // not map it anew for every input.
  std::unique_ptr<ferrule_host::PluginLibrary> library;
  zRecord hostSettings;
};

Run& TheRun() {
  static Run run;
  return run;
}

// apply reads only the record folder's own files: no path leads out of it (or to a device).
bool StaysInRecordFolder(const std::string& line) {
  const ferrule_host::ParsedLine parsed = ferrule_host::ParseActionLine(line);
  if (!parsed.action || parsed.action->kind != ferrule_host::ActionKind::kApply) return true;
  return parsed.action->text.find_first_of("/\\:") == std::string::npos;
}

void CheckReadBack(ferrule_host::Session& session) {
  zRecord settings;
  const long status = session.GetSettings(settings);
  if (session.Panel() == nullptr) {
    FuzzCheck(status == kExportNoPanel, "GetSettings without a panel gives -3032");
    return;
  }
  FuzzCheck(status == kExportOk, "GetSettings with a panel gives 0");
  FuzzCheckNoProblem(BuiltRecordProblem(settings, 0), "GetSettings gives a well-formed record");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string error;
  TheRun().library = ferrule_host::PluginLibrary::Load(ferrule_host::DefaultPluginDir(), &error);
  if (TheRun().library == nullptr) std::fprintf(stderr, "%s\n", error.c_str());
  FuzzCheck(TheRun().library != nullptr, "the plug-in library loads");
  FuzzCheck(ePatois::Default()->LoadTable(ferrule_host::StringTablePath().c_str()),
            "the string table loads");
  FuzzCheck(ferrule_host::ReadRecordFile(FERRULE_SOURCE_DIR "/examples/movie.xml", "movie.xml",
                                         TheRun().hostSettings, &error),
            "the example settings record reads");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::unique_ptr<ferrule_host::Session> session =
      ferrule_host::Session::Open(ferrule_host::DefaultPluginDir(), &error);
  FuzzCheck(session != nullptr, "a session opens");
  session->SetHostSettings(TheRun().hostSettings);
  std::ostream discard(nullptr);
  ferrule_host::ScriptRunner runner(*session, discard, kRecordFolder, 0);
  runner.CreatePanel(0);

  const std::string script(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= script.size()) {
    size_t end = script.find('\n', start);
    if (end == std::string::npos) end = script.size();
    const std::string line = script.substr(start, end - start);
    if (StaysInRecordFolder(line)) {
      runner.RunLine(line);
      CheckReadBack(*session);
    }
    start = end + 1;
  }
  return 0;
}
