// The start and the end of a module (DLL or EXE) for its entry point. StartModule runs the
// module's C++ initialisers (the .CRT$XC* section: constructors of statics); EndModule runs,
// last registered first, what atexit registered in this module (destructors of statics).
// Each is called once, on the loader's or the main thread.
#pragma once

#include <corecrt_startup.h>

// ucrtbase's runner of a table of initialisers from `first` up to `last`, null entries
// skipped (Wine's headers do not declare it). Opaque to the compiler, so that walking from
// one section marker to another is no comparison of unrelated objects in C++.
extern "C" __declspec(dllimport) void __cdecl _initterm(_PVFV* first, _PVFV* last);

namespace ferrule_crt {

// False when the module's exit table cannot be set up; nothing has run then.
bool StartModule();
void EndModule();

}  // namespace ferrule_crt
