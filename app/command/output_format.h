// The forms a command prints its results in (--format): the one list of their names.
#pragma once

#include <string>

namespace ferrule_host {

enum class OutputFormat { kText, kJson };

// "text" or "json" into `*format`; false for any other name, `*format` left as it was.
bool ParseOutputFormat(const std::string& name, OutputFormat* format);

}  // namespace ferrule_host
