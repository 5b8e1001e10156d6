// Reading and setting the process environment (UTF-8 on every platform).
#pragma once

#include <string>

namespace ferrule_host {

// The value of the environment variable `name`; "" when it is not set.
std::string EnvironmentVariable(const std::string& name);
// Sets `name` to `value` for this process and the processes it starts from now on.
void SetProcessEnvironmentVariable(const std::string& name, const std::string& value);

// What separates the folders of a path list such as PATH: ':' on POSIX, ';' on Windows.
#if defined(_WIN32)
constexpr char kPathListSeparator = ';';
#else
constexpr char kPathListSeparator = ':';
#endif

}  // namespace ferrule_host
