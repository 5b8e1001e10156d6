/*
 * Maps a format's name to its value by exact comparison, so "JSON" or "" is refused.
 */
#include "command/output_format.h"

namespace ferrule_host {

bool ParseOutputFormat(const std::string& name, OutputFormat* format) {
  if (name == "text") {
    *format = OutputFormat::kText;
  } else if (name == "json") {
    *format = OutputFormat::kJson;
  } else {
    return false;
  }
  return true;
}

}  // namespace ferrule_host
