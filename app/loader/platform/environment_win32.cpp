#include <cstdlib>

#include "loader/platform/environment.h"
#include "loader/platform/wide_text.h"

namespace ferrule_host {

std::string EnvironmentVariable(const std::string& name) {
  const wchar_t* value = _wgetenv(WideFromUtf8(name).c_str());
  return value != nullptr ? Utf8FromWide(value) : "";
}

}  // namespace ferrule_host
