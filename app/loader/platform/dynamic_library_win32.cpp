/*
 * Puts DynamicLibrary on LoadLibraryW, GetProcAddress and FreeLibrary, with paths turned from
 * UTF-8 to UTF-16 and error texts back. Open builds an object only from a non-null module, so the
 * other members use handle_ unchecked.
 */
#include <windows.h>

#include <algorithm>
#include <cctype>

#include "loader/platform/dynamic_library.h"
#include "loader/platform/wide_text.h"

namespace ferrule_host {

namespace {

std::string LastErrorText() {
  // Taken first, before another system call can replace the thread's error code.
  const DWORD code = GetLastError();
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  // The system allocates the message itself, hence the LocalFree below; without a text for the
  // code, the number is reported.
  std::string text = length != 0 ? Utf8FromWide(message) : "error " + std::to_string(code);
  LocalFree(message);
  // System messages end with a line break, which would split the caller's report.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& path, std::string* error) {
  // No system error box for a library that fails to load: the caller reports it.
  DWORD previousMode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previousMode);
  HMODULE module = LoadLibraryW(WideFromUtf8(path).c_str());
  // The reason is read before the error mode is restored, as that call could change the last
  // error.
  const std::string reason = module == nullptr ? LastErrorText() : std::string();
  SetThreadErrorMode(previousMode, nullptr);
  if (module == nullptr) {
    if (error != nullptr) *error = reason;
    return nullptr;
  }
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(module));
}

DynamicLibrary::~DynamicLibrary() {
  FreeLibrary(static_cast<HMODULE>(handle_));
}

void* DynamicLibrary::Symbol(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

std::string ModuleFileName(const std::string& baseName) {
  return baseName + ".dll";
}

std::string ModuleBaseName(const std::string& fileName) {
  const std::string suffix = ".dll";
  if (fileName.size() <= suffix.size()) return "";
  const std::string end = fileName.substr(fileName.size() - suffix.size());
  // Only the file's side is lowered, as the suffix is lower case already: "Ferrule.DLL" gives
  // "Ferrule". The cast keeps negative char values out of tolower, which does not allow them.
  const bool isDll = std::equal(end.begin(), end.end(), suffix.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
  return isDll ? fileName.substr(0, fileName.size() - suffix.size()) : "";
}

}  // namespace ferrule_host
