/*
 * Replaces this process with the serve program in its own folder; only a failure gets past execv
 * to the message below.
 */
#include "cli/serve_launcher.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "command/exit_status.h"
#include "loader/platform/executable_path.h"

namespace ferrule_host {

int StartServe(const std::vector<std::string>& args, std::ostream& err) {
  const std::string folder = ExecutableDirectory();
  const std::string path = folder + '/' + kServeProgram;
  if (!folder.empty()) {
    // The array borrows its text from `path` and `args`, and execv needs the null at its end.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // Text still in the stream buffers would be lost when execv replaces the process's memory.
    std::cout.flush();
    std::cerr.flush();
    execv(path.c_str(), argv.data());
  }
  err << "ferrule-host: cannot start \"" << path
      << "\": " << (folder.empty() ? "the program's folder is not known" : std::strerror(errno))
      << '\n';
  return kExitCannotServe;
}

}  // namespace ferrule_host
