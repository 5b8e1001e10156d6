// ferrule-serve: the browser preview as a program of its own, so that only it loads the
// HTTP libraries. ferrule-host serve starts it with the words after "serve".
#include <iostream>
#include <string>
#include <vector>

#include "serve/serve_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return ferrule_host::ServeCommand(args, std::cout, std::cerr);
}
