// The built ferrule.dll, loaded with LoadLibrary from the plug-in folder beside the program's
// own folder (bin\..\lib\ferrule\plugins\ferrule), as a Windows host finds it installed.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "entry_point_checks.h"

namespace {

// Runs the shared ObjectContract tests against the installed DLL. OpenDll builds the path from the
// program's own folder, loads the library and looks up its entry points by name; this class then
// carries the module handle along with them, so the library stays loaded as long as the opened
// plug-in lives.
class LoadedDll : public OpenedPlugin {
 public:
  LoadedDll(HMODULE module, const ferrule_host::PluginEntryPoints& entry)
      : OpenedPlugin(entry), module_(module) {}
  // Objects made by the DLL must be gone by now, since their code may be unloaded here.
  ~LoadedDll() override { FreeLibrary(module_); }

 private:
  HMODULE module_;
};

// The program's folder, without the trailing backslash.
std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A result equal to the buffer size means the path was cut off, so the buffer doubles, from
    // 260 to 520 and on, until it fits.
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return L".";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L"\\/"));
}

std::unique_ptr<OpenedPlugin> OpenDll() {
  const std::wstring path = ProgramFolder() + L"\\..\\lib\\ferrule\\plugins\\ferrule\\ferrule.dll";
  HMODULE module = LoadLibraryW(path.c_str());
  if (module == nullptr) {
    ADD_FAILURE() << "LoadLibrary of the plug-in failed, error " << GetLastError();
    return nullptr;
  }
  return std::make_unique<LoadedDll>(module,
                                     ferrule_host::FindEntryPoints([module](const char* name) {
                                       return reinterpret_cast<void*>(GetProcAddress(module, name));
                                     }));
}

INSTANTIATE_TEST_SUITE_P(Dll, ObjectContract,
                         ::testing::Values(EntryPointSource{"LoadLibrary", &OpenDll}),
                         EntryPointSourceName);

}  // namespace
