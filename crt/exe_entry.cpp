// The entry point of a console program (lld-link's default for a program with main), which
// Microsoft's static startup library would supply: the command line from ucrtbase, the
// program's statics around main, then ucrtbase's exit with main's status.
#include <corecrt_startup.h>
#include <stdlib.h>

#include "module_lifetime.h"

int main(int argc, char** argv);

extern "C" void mainCRTStartup() {
  _set_app_type(_crt_console_app);
  if (_configure_narrow_argv(_crt_argv_unexpanded_arguments) != 0 || !ferrule_crt::StartModule()) {
    exit(255);
  }
  const int status = main(*__p___argc(), *__p___argv());
  ferrule_crt::EndModule();
  exit(status);
}
