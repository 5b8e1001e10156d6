// The entry point of a DLL (lld-link's default for /dll), which Microsoft's static startup
// library would supply: the module's statics are made when the DLL is loaded and destroyed
// when it is unloaded. The DLLs of this build have no DllMain of their own.
#include <windows.h>

#include "module_lifetime.h"

extern "C" BOOL WINAPI _DllMainCRTStartup(HINSTANCE, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      return ferrule_crt::StartModule() ? TRUE : FALSE;
    case DLL_PROCESS_DETACH:
      ferrule_crt::EndModule();
      return TRUE;
    default:
      return TRUE;
  }
}
