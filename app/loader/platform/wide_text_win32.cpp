/*
 * Converts text between UTF-8 and UTF-16 with two calls each way, the first to learn the length
 * and the second to fill a string of that length.
 */
#include <windows.h>

#include "loader/platform/wide_text.h"

namespace ferrule_host {

std::wstring WideFromUtf8(const std::string& text) {
  // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here.
  if (text.empty()) return std::wstring();
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
  return wide;
}

std::string Utf8FromWide(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // The length counts the terminating NUL, so 1 means empty text, and 0 means that the conversion
  // failed; both give an empty string.
  if (length <= 1) return std::string();
  std::string narrow(size_t(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
  narrow.pop_back();  // the terminating NUL
  return narrow;
}

}  // namespace ferrule_host
