// A folder of the process's own below the system's temporary folder, removed with its
// contents at exit. libFuzzer's worker processes each get their own.
#pragma once

#include <string>

// The folder, made on first use. Empty when it cannot be made.
const std::string& ProcessTempFolder();
// Writes `size` bytes to `name` in that folder, replacing the file; false when it cannot.
bool WriteTempFile(const std::string& name, const void* data, size_t size);
