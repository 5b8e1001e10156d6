// A whole file as text. Throws std::runtime_error naming the path when they fail.
#pragma once

#include <string>

std::string ReadWholeFile(const std::string& path);
