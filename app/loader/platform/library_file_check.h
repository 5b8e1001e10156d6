// Whether a file is a complete shared library for this platform (ELF64 x86-64 natively,
// PE32+ x86-64 on Windows) that the loader can map and follow, read with plain reads: nothing
// is loaded or mapped. A library cut short or pointing the loader outside itself would
// otherwise kill the host inside the loader.
#pragma once

#include <string>

namespace ferrule_host {

// What is wrong with the file at `path` (UTF-8) as a shared library, "" when its headers,
// its header tables and every part they point to lie inside the file, and what the loader
// reads through them (ELF: the dynamic section's tables, symbols, versions, relocations; PE:
// the section layout and the data directories) lies inside the image where it may. The
// reason is a phrase that follows "it": "is only 4096 bytes long, and its segments lie past
// the end", "has its dynamic symbol table outside its loaded segments".
std::string LibraryFileProblem(const std::string& path);

}  // namespace ferrule_host
