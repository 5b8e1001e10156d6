// The checks of the plug-in library and its object. CheckExports looks at the folder's
// module; the object checks use the three entry points alone, however the host reached them
// (`entry`: found in a loaded module, or linked in), and each starts and shuts down objects
// of its own.
#pragma once

#include <string>
#include <vector>

#include "loader/plugin_entry_points.h"
#include "validate/check_result.h"

namespace ferrule_host {

// The folder holds a complete plug-in library of this platform, and it loads.
CheckResult CheckLibraryFile(const ValidateContext& context);
// The folder's module exports sparPlugin_Startup, sparPlugin_QueryInterface and
// sparPlugin_Shutdown.
CheckResult CheckExports(const ValidateContext& context);

// Step by step, the count is 1 after Startup, one more while a lookup of the object or its
// export-GUI part (through the entry point and the object) is held, and as before once it is
// released. The counts seen are the detail; a lookup that returns 0 without AddRef is named
// and never released (that would destroy the object).
CheckResult CheckCountSteps(const PluginEntryPoints& entry);

// Through the entry point, the object and its export-GUI part alike: the information
// interface's name gives the object, "moXIExportGUI" its export-GUI part, each with one
// reference more; any other name, near misses of these included, is refused with
// kXNoInterface, a null out-pointer and no reference. No check passes null arguments: a
// plug-in that does not guard against them would crash the validator.
CheckResult CheckInterfaces(const PluginEntryPoints& entry);
// The information and export-GUI parts share one reference count.
CheckResult CheckSharedCount(const PluginEntryPoints& entry);
// The count is 1 after Startup and after every lookup is released again; a second Startup
// makes an object with a count of its own, whose last Release destroys it (returns 0);
// Shutdown releases one reference and returns 0.
CheckResult CheckBalancedLookups(const PluginEntryPoints& entry);
// GetInfo and GetVersion take every combination of null pointers, return 0 and write the
// same values into the pointers given as with all of them.
CheckResult CheckInfoNullPointers(const PluginEntryPoints& entry);

using ObjectCheckFunction = CheckResult (*)(const PluginEntryPoints& entry);
struct ObjectCheck {
  const char* id;
  const char* title;
  std::vector<std::string> needs;  // as NamedCheck::needs (check_list.h)
  ObjectCheckFunction run;
};
// The object checks, in the order the validator runs them (the later build on the earlier).
const std::vector<ObjectCheck>& ObjectChecks();

// `check` on the plug-in library of the context's folder, loaded for it alone.
CheckResult CheckLoadedObject(const ValidateContext& context, ObjectCheckFunction check);

}  // namespace ferrule_host
