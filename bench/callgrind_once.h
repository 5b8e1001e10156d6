// The --callgrind run: after a warm-up, each measured operation once, in a function of its
// own that valgrind's --toggle-collect can name (callgrind.sh):
//   ferrule_bench_one_parse         zXML::ParseFile of "ferrule.xml" into a fresh record
//   ferrule_bench_one_pugixml       pugixml loading it into a fresh document
//   ferrule_bench_one_open          CreateGUI, attaching the views and AddHandlers
//   ferrule_bench_one_get_settings  GetSettings into a fresh record
//   ferrule_bench_one_set_settings  SetSettings of the full record
//   ferrule_bench_one_copy          a deep copy of the full record
#pragma once

#include <string>

// Returns 0, or 1 when the panel of `guiFolder` cannot be opened.
int RunOnceForCallgrind(const std::string& guiFolder);
