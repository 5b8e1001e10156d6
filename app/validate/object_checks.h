// The checks of the plug-in library and its object, through the three entry points alone.
#pragma once

#include "app/validate/check_result.h"

namespace ferrule_host {

// The folder's module exports sparPlugin_Startup, sparPlugin_QueryInterface and
// sparPlugin_Shutdown.
CheckResult CheckExports(const ValidateContext& context);
// The information interface's name gives the object itself, "moXIExportGUI" its export-GUI
// part, which answers both names as the object does; another name is refused and takes no
// reference.
CheckResult CheckInterfaces(const ValidateContext& context);
// The information and export-GUI parts share one reference count.
CheckResult CheckSharedCount(const ValidateContext& context);
// The count is 1 after Startup and after every lookup is released again, and the last
// Release destroys the object (it returns 0).
CheckResult CheckBalancedLookups(const ValidateContext& context);
// GetInfo and GetVersion take every combination of null pointers, return 0 and write the
// same values into the pointers given as with all of them.
CheckResult CheckInfoNullPointers(const ValidateContext& context);

}  // namespace ferrule_host
