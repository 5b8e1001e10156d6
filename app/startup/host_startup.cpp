/*
 * Prepares a command's run: the settings record comes from a file or a default, and the session
 * from a folder search followed by a load. A failure in either is written to the sink and returned
 * as false or null, while an unreadable string table only brings a warning.
 */
#include "startup/host_startup.h"

#include "loader/host_layout.h"
#include "loader/plugin_module.h"
#include "loader/plugin_search.h"
#include "loom/patois.h"
#include "session/record_file.h"
#include "sill/zxml.h"

namespace ferrule_host {

bool ReadHostSettings(const HostOptions& options, zRecord* settings, ByteSink& err) {
  if (options.settingsFile.empty()) {
    zXML::SetTag(*settings, "movie");
    return true;
  }
  std::string error;
  if (ReadRecordFile(options.settingsFile, options.settingsFile, *settings, &error)) return true;
  err << "ferrule-host: --settings " << error << '\n';
  return false;
}

std::unique_ptr<Session> OpenHostSession(const HostOptions& options, ByteSink& err) {
  ChoosePluginModule(options.pluginName);
  const PluginSearch search = FindPluginFolder(options.pluginDir);
  if (!search.found) {
    err << "ferrule-host: " << SearchFailure(search) << '\n';
    return nullptr;
  }
  std::string error;
  std::unique_ptr<Session> session = Session::Open(search.folder, &error);
  if (session == nullptr) {
    err << "ferrule-host: cannot load the plug-in in \"" << search.folder << "\": " << error
        << '\n';
    // Listed only when the load fails, so the user can see which folders the search rejected
    // before it settled on this one.
    const std::string passedOver = FoldersPassedOver(search);
    if (!passedOver.empty()) err << "ferrule-host: folders passed over before it:\n" << passedOver;
    return nullptr;
  }
  // Loaded before the session is handed out because the table must be in place before the first
  // panel is made.
  LoadStringTable("ferrule-host", err);
  return session;
}

void LoadStringTable(const std::string& program, ByteSink& err) {
  const std::string path = StringTablePath();
  if (!ePatois::Default()->LoadTable(path.c_str())) {
    err << program << ": warning: cannot read the string table \"" << path << "\"\n";
  }
}

}  // namespace ferrule_host
