// UTF-8 and the UTF-16 of the Windows API (Windows only).
#pragma once

#include <string>

namespace ferrule_host {

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const wchar_t* text);

}  // namespace ferrule_host
