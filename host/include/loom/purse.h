// ePurse: the host context handed to the plug-in: where the plug-in's files are, and who runs
// modal dialogs. Made and owned by the host; it must outlive every glass made with it. Not
// changed after it is made, so it may be read from any thread.
#pragma once

#include <cstdint>

#include "loom/loom_api.h"
#include "sill/zrecord.h"
#include "sill/zstring.h"

class eGlass;
class eDialogGlass;

// The plug-in's installed files.
class LOOM_API eResources {
 public:
  // `pluginFolder` (copied) null: the host has no plug-in folder.
  // [main-thread]
  explicit eResources(const char* pluginFolder);
  // 0 and the plug-in folder (no trailing separator added or removed) in `folder`, a copy
  // the caller owns; non-zero and `folder` untouched when the host has none or `folder` is
  // null.
  // [thread-safe]
  long GetPluginPath(zString* folder) const;

 private:
  zString folder_;
  bool has_folder_;
};

// The host's side of a modal dialog (eGlass::WindowModalCustom_Request).
class LOOM_API eModalHost {
 public:
  // [main-thread]
  virtual ~eModalHost();
  // Shows `dialog` modally over views built from `gui`, for `requester`. Takes ownership of
  // the dialog whatever it returns. Must take what it needs of `gui` before it returns: the
  // caller deletes it right after. When the dialog closes, the host calls
  // requester.WindowModalCustom_Response(requestId, *dialog->BuildResultRecord()), then
  // destroys the dialog. Returns 0 when the dialog was shown. loom takes no lock
  // around the call.
  // [main-thread]
  virtual long RunModal(eGlass& requester, int32_t requestId, const char* kind, const char* name,
                        eDialogGlass* dialog, const zRecord& gui) = 0;
};

class LOOM_API ePurse {
 public:
  // Neither pointer is owned; either may be null (no folder, no modal dialogs). Both must
  // outlive the purse.
  // [main-thread]
  ePurse(eResources* resources, eModalHost* modalHost);
  // The host's resources, or null; not owned.
  // [thread-safe]
  eResources* Resources() const { return resources_; }
  // The host's modal host, or null; not owned.
  // [thread-safe]
  eModalHost* ModalHost() const { return modal_host_; }

 private:
  eResources* resources_;
  eModalHost* modal_host_;
};
