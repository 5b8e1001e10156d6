#include <algorithm>

#include "loader/platform/library_file_check_elf.h"

namespace ferrule_host {

namespace {

// The bits of a version index that name the version (the top bit hides the symbol).
constexpr uint64_t kVersionIndexBits = 0x7fff;
constexpr const char* kVersionsPastTable = "has version records outside its loaded segments";
constexpr const char* kVersionNamePastTable = "has a version named past its string table";

// Whether the library `name` is one of the DT_NEEDED ones: the loader asserts that each
// library a version is needed from is among them.
bool IsNeeded(const ElfDynamic& dynamic, const ElfStrings& strings, const std::string& name) {
  return std::any_of(dynamic.needed.begin(), dynamic.needed.end(),
                     [&](uint64_t needed) { return strings.Name(needed) == name; });
}

// The version needs, each naming a needed library and its versions; the highest version
// index they give goes to `highest`. Records follow each other forward only.
std::string NeedsProblem(ElfImage& image, const ElfDynamic& dynamic, const ElfStrings& strings,
                         uint64_t* highest) {
  for (uint64_t at = dynamic.Value(DT_VERNEED);;) {
    Elf64_Verneed need;
    if (!image.Read(at, &need)) return kVersionsPastTable;
    if (need.vn_version != VER_NEED_CURRENT) return "has version needs of an unknown kind";
    if (!strings.HoldsName(need.vn_file)) return kVersionNamePastTable;
    if (!IsNeeded(dynamic, strings, strings.Name(need.vn_file))) {
      return "needs versions of a library it does not load";
    }
    uint64_t auxAt = at + need.vn_aux;
    for (unsigned index = 0; index < need.vn_cnt; ++index) {
      Elf64_Vernaux aux;
      if (!image.Read(auxAt, &aux)) return kVersionsPastTable;
      if (!strings.HoldsName(aux.vna_name)) return kVersionNamePastTable;
      *highest = std::max<uint64_t>(*highest, aux.vna_other & kVersionIndexBits);
      if (aux.vna_next == 0) break;
      auxAt += aux.vna_next;
    }
    if (need.vn_next == 0) return "";
    at += need.vn_next;
  }
}

// The version definitions, each with its name; the highest index goes to `highest`.
std::string DefinitionsProblem(ElfImage& image, const ElfDynamic& dynamic,
                               const ElfStrings& strings, uint64_t* highest) {
  for (uint64_t at = dynamic.Value(DT_VERDEF);;) {
    Elf64_Verdef definition;
    Elf64_Verdaux aux;
    if (!image.Read(at, &definition) || !image.Read(at + definition.vd_aux, &aux)) {
      return kVersionsPastTable;
    }
    if (definition.vd_version != VER_DEF_CURRENT)
      return "has version definitions of an unknown kind";
    if (!strings.HoldsName(aux.vda_name)) return kVersionNamePastTable;
    *highest = std::max<uint64_t>(*highest, definition.vd_ndx & kVersionIndexBits);
    if (definition.vd_next == 0) return "";
    at += definition.vd_next;
  }
}

}  // namespace

std::string ElfVersionsProblem(ElfImage& image, const ElfDynamic& dynamic,
                               const ElfStrings& strings, const ElfSymbols& symbols) {
  uint64_t highest = VER_NDX_GLOBAL;
  std::string problem;
  if (dynamic.Has(DT_VERNEED)) problem = NeedsProblem(image, dynamic, strings, &highest);
  if (problem.empty() && dynamic.Has(DT_VERDEF)) {
    problem = DefinitionsProblem(image, dynamic, strings, &highest);
  }
  if (!problem.empty() || !dynamic.Has(DT_VERSYM)) return problem;
  std::vector<Elf64_Half> versions;
  if (!image.ReadTable(dynamic.Value(DT_VERSYM), symbols.table.size(), &versions)) {
    return "has its symbol versions outside its loaded segments";
  }
  for (Elf64_Half version : versions) {
    if ((version & kVersionIndexBits) > highest)
      return "has a symbol of a version it does not have";
  }
  return "";
}

}  // namespace ferrule_host
