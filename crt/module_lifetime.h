// The start and the end of a module (DLL or EXE) for its entry point. StartModule runs the
// module's C++ initialisers (the .CRT$XC* section: constructors of statics); EndModule runs,
// last registered first, what atexit registered in this module (destructors of statics).
// Each is called once, on the loader's or the main thread.
#pragma once

namespace ferrule_crt {

// False when the module's exit table cannot be set up; nothing has run then.
bool StartModule();
void EndModule();

}  // namespace ferrule_crt
