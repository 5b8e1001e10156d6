// The C++ initialisers and the exit table of one module. Microsoft's compiler runtime keeps
// this in its static startup library, which no package here has; ucrtbase gives the two
// halves (_initterm, the onexit tables) and this file puts them together. atexit is this
// module's own, so that a DLL's statics are destroyed when the DLL is unloaded rather than
// when the process ends, after the DLL's code is gone.
#include "module_lifetime.h"

// The linker sorts .CRT$XC* by the name after the $: the compiler's initialisers (.CRT$XCU)
// land between these two markers.
#pragma section(".CRT$XCA", long, read)
#pragma section(".CRT$XCZ", long, read)
extern "C" {
__declspec(allocate(".CRT$XCA")) _PVFV __xc_a[] = {nullptr};
__declspec(allocate(".CRT$XCZ")) _PVFV __xc_z[] = {nullptr};
}

namespace {
_onexit_table_t module_exit_table;
}

// The compiler registers the destructor of every static through atexit.
extern "C" int __cdecl atexit(_PVFV function) {
  return _register_onexit_function(&module_exit_table, reinterpret_cast<_onexit_t>(function));
}

namespace ferrule_crt {

bool StartModule() {
  if (_initialize_onexit_table(&module_exit_table) != 0) return false;
  _initterm(__xc_a, __xc_z);
  return true;
}

void EndModule() {
  _execute_onexit_table(&module_exit_table);
}

}  // namespace ferrule_crt
