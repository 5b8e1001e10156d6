// Reading the process environment (UTF-8 on every platform).
#pragma once

#include <string>

namespace ferrule_host {

// The value of the environment variable `name`; "" when it is not set.
std::string EnvironmentVariable(const std::string& name);

// What separates the folders of a path list such as PATH: ':' on POSIX, ';' on Windows.
#if defined(_WIN32)
constexpr char kPathListSeparator = ';';
#else
constexpr char kPathListSeparator = ':';
#endif

}  // namespace ferrule_host
