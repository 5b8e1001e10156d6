// A copy of the build's plug-in library, damaged by a test, in a plug-in folder of its own;
// what the file check says of it and how the programs that load it end.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace damaged_library {

// The bytes of the build's plug-in library.
std::string RealLibrary();

struct DamageCase {
  const char* name;
  std::function<void(std::string&)> damage;
  const char* problem;  // a part of the problem; "" : none, still a complete library
};

// The damage cases of this platform's library, defined by its test file; each is a case of
// the test Table/LibraryFileCheck.SaysWhatIsWrong (damaged_library.cpp).
const std::vector<DamageCase>& DamageCases();

// Damages a copy of the real library with the case, checks it in a folder of its own and
// runs ferrule-host and ferrule-info on that folder: the check names the problem, and each
// program ends with exit status 1 (no signal, no loader's exit status 127).
void ExpectRefused(const DamageCase& damageCase);

}  // namespace damaged_library
