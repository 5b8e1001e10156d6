// ferrule-host: the reference host application of the ferrule plug-in.
#include <iostream>
#include <string>
#include <vector>

#include "cli/host_main.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return ferrule_host::HostMain(args, std::cin, std::cout, std::cerr);
}
