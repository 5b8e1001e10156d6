#include <cstdlib>

#include "loader/platform/environment.h"
#include "loader/platform/wide_text.h"

namespace ferrule_host {

std::string EnvironmentVariable(const std::string& name) {
  const wchar_t* value = _wgetenv(WideFromUtf8(name).c_str());
  return value != nullptr ? Utf8FromWide(value) : "";
}

void SetProcessEnvironmentVariable(const std::string& name, const std::string& value) {
  // "NAME=VALUE": the form both C runtimes' headers declare (Wine's has no _wputenv_s).
  _wputenv(WideFromUtf8(name + "=" + value).c_str());
}

}  // namespace ferrule_host
