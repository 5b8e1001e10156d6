// The child's end of the result channel that RunChildProcess makes (child_process.h): the write
// end of a pipe, named by the number passed after the request's resultOption (a descriptor on
// POSIX, a handle on Windows); and the writing of whole buffers to a pipe, which the runner
// also feeds a child's input with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ferrule_host {

// The pipe that `number` names, or -1 when it is no number or names no pipe.
intptr_t OpenResultPipe(const std::string& number);

// Writes all `size` bytes to `pipe`; false when it cannot. Allocates nothing, so that it can
// run when memory is exhausted.
bool WriteAllToPipe(intptr_t pipe, const char* data, size_t size);

}  // namespace ferrule_host
