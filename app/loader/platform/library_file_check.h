// Whether a file is a complete shared library for this platform (ELF64 x86-64 natively,
// PE32+ x86-64 on Windows), read with plain reads: nothing is loaded or mapped. A library
// cut short would otherwise be mapped by the loader and kill the host when it is touched.
#pragma once

#include <string>

namespace ferrule_host {

// What is wrong with the file at `path` (UTF-8) as a shared library, "" when its headers,
// its header tables and every part they point to lie inside the file. The reason is a
// phrase that follows "it": "is only 4096 bytes long, and its segments lie past the end".
std::string LibraryFileProblem(const std::string& path);

}  // namespace ferrule_host
