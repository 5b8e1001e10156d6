// Whole files as text. Both throw std::runtime_error naming the path when they fail.
#pragma once

#include <string>

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& text);
