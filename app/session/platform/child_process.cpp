/*
 * Formats a duration for messages: 2.5 becomes "2.5 s", 10.0 "10 s".
 */
#include "app/session/platform/child_process.h"

#include <sstream>

namespace ferrule_host {

std::string SecondsText(double seconds) {
  std::ostringstream text;
  text << seconds << " s";
  return text.str();
}

}  // namespace ferrule_host
