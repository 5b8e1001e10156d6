// The real plug-in as ferrule-host runs it (the session library over the build's plug-in
// folder, or a copy of it with replaced files), for the bad-input tests. Every record read
// back is checked to be well formed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "session/session.h"
#include "sill/zrecord.h"
#include "validate/scratch_folder.h"

// A record from its text form; a test failure when it does not parse.
zRecord ParseRecord(const std::string& text);
// The text form of a record.
std::string Text(const zRecord& record);
// A description of a case as a test name: letters and digits, the rest underscores.
std::string TestName(const std::string& what);

// A copy of the build's plug-in folder whose files a test replaces or removes.
class PluginFolderCopy {
 public:
  PluginFolderCopy();
  const std::string& Path() const { return folder_.Path(); }
  void Replace(const std::string& name, const std::string& bytes) const;
  void Remove(const std::string& name) const;

 private:
  ferrule_host::ScratchFolder folder_;
};

class RobustSession {
 public:
  // A session of the plug-in in `pluginDir` whose host holds `settings`, with a panel made
  // with `flags` (it fails the test unless CreateGUI's status is `createStatus`).
  RobustSession(const zRecord& settings, uint32_t flags, long createStatus = 0,
                const std::string& pluginDir = FERRULE_PLUGIN_DIR);
  ferrule_host::Session& operator*() const { return *session_; }
  ferrule_host::Session* operator->() const { return session_.get(); }

  // The record GetSettings gives; a test failure when it is not well formed.
  zRecord ReadBack() const;
  // A variable of the video or audio track read back, as the text form writes it; "missing"
  // when the track lacks it.
  std::string Video(const char* key) const;
  std::string Audio(const char* key) const;

 private:
  std::unique_ptr<ferrule_host::Session> session_;
};
