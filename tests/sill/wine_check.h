// Whether the tests run under Wine, whose own XmlLite is laxer than Windows' in a few
// places; the tests name each place where they allow for it.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#endif

inline bool RunningUnderWine() {
#if defined(_WIN32)
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}
