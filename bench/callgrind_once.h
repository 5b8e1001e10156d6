// The --callgrind run: after a warm-up, an operation (operation.h) once, in a function of its
// own that valgrind's --toggle-collect can name: ferrule_bench_one_KIND (for instance
// ferrule_bench_one_set_settings). Setting up (opening the panel, reading a file's bytes) and
// warming up happen outside it.
#pragma once

#include <string>

// Runs the operation of `kind` on `input` once. Returns 0; 1 when it failed (a message on
// standard error), 2 for an unknown kind.
int RunOnceForCallgrind(const std::string& kind, const std::string& input);
// Runs every kind once over the GUI folder `guiFolder` and its "ferrule.xml"; returns the
// worst status.
int RunEachOnce(const std::string& guiFolder);
