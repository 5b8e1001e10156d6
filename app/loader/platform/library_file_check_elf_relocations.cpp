/*
 * Checks that relocations write only where the library may be written, and that every slot of its
 * start and end function tables receives the address of code. ElfRelocationsProblem walks the
 * DT_RELA, DT_JMPREL and DT_RELR tables in turn, and each walk adds the function table slots it
 * saw filled with code to one shared set. FunctionTablesProblem then compares the tables with that
 * set, so it has to run after all the walks. The first problem found ends the check.
 */
#include <set>

#include "loader/platform/library_file_check_elf.h"

namespace ferrule_host {

namespace {

// A table of function addresses that the loader calls, every entry filled by a relocation.
struct FunctionTable {
  int64_t addressTag;
  int64_t sizeTag;
};

const FunctionTable kFunctionTables[] = {
    {DT_INIT_ARRAY, DT_INIT_ARRAYSZ},
    {DT_FINI_ARRAY, DT_FINI_ARRAYSZ},
    {DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ},
};

bool HasTextRelocations(const ElfDynamic& dynamic) {
  return dynamic.Has(DT_TEXTREL) || (dynamic.Value(DT_FLAGS) & DF_TEXTREL) != 0;
}

bool InFunctionTable(const ElfDynamic& dynamic, uint64_t address) {
  for (const FunctionTable& table : kFunctionTables) {
    const uint64_t start = dynamic.Value(table.addressTag);
    // Subtracting once address >= start is known avoids a sum that could wrap. A table at 0x3d00
    // of 0x10 bytes holds 0x3d08 but not 0x3d10.
    if (dynamic.Has(table.addressTag) && address >= start &&
        address - start < dynamic.Value(table.sizeTag)) {
      return true;
    }
  }
  return false;
}

// The slots of the function tables that relocations fill with the address of a function.
using CodeSlots = std::set<uint64_t>;

// The relocation writes the address of a function: one of the library's own (relative, or
// through its symbol), or one that another library defines.
bool FillsWithCode(const ElfImage& image, const Elf64_Sym& symbol, const Elf64_Rela& relocation) {
  const uint64_t type = ELF64_R_TYPE(relocation.r_info);
  if (type == R_X86_64_RELATIVE) return image.Loads(uint64_t(relocation.r_addend), 1, PF_X);
  if (type != R_X86_64_64) return false;
  // An undefined symbol gets its address from another library, so there is nothing to compare
  // here. For an own symbol, the unsigned sum also handles a negative addend by wrapping: 0x1010
  // with -0x10 gives 0x1000.
  return symbol.st_shndx == SHN_UNDEF ||
         image.Loads(symbol.st_value + uint64_t(relocation.r_addend), 1, PF_X);
}

std::string RelocationProblem(const ElfImage& image, const ElfDynamic& dynamic,
                              const ElfSymbols& symbols, uint32_t targetFlags,
                              const Elf64_Rela& relocation, CodeSlots* codeSlots) {
  const uint64_t type = ELF64_R_TYPE(relocation.r_info);
  if (type == R_X86_64_NONE) return "";
  // This applies to relocations that use no symbol too, since their index 0 also has to exist. It
  // must precede the lookup in symbols.table below, which has no bounds check of its own.
  if (ELF64_R_SYM(relocation.r_info) >= symbols.table.size()) {
    return "has a relocation of a symbol it does not have";
  }
  if (!image.Loads(relocation.r_offset, sizeof(uint64_t), targetFlags)) {
    return "has a relocation that writes outside its writable segments";
  }
  // The addend is the address of a resolver that the loader calls while relocating, so it has to
  // point into executable memory.
  if (type == R_X86_64_IRELATIVE && !image.Loads(uint64_t(relocation.r_addend), 1, PF_X)) {
    return "has an indirect function outside its code";
  }
  // A slot filled with something other than code is no problem at this point; it is just left out
  // of the set, and FunctionTablesProblem reports it later.
  if (InFunctionTable(dynamic, relocation.r_offset) &&
      FillsWithCode(image, symbols.table[ELF64_R_SYM(relocation.r_info)], relocation)) {
    codeSlots->insert(relocation.r_offset);
  }
  return "";
}

std::string TableProblem(ElfImage& image, const ElfDynamic& dynamic, const ElfSymbols& symbols,
                         uint32_t targetFlags, uint64_t address, uint64_t size,
                         CodeSlots* codeSlots) {
  std::vector<Elf64_Rela> relocations;
  if (!image.ReadTable(address, size / sizeof(Elf64_Rela), &relocations)) {
    return "has its relocations outside its loaded segments";
  }
  for (const Elf64_Rela& relocation : relocations) {
    const std::string problem =
        RelocationProblem(image, dynamic, symbols, targetFlags, relocation, codeSlots);
    if (!problem.empty()) return problem;
  }
  return "";
}

// A slot that a relative relocation of DT_RELR fills: the address it holds in the file,
// moved to where the library is loaded.
std::string RelrTargetProblem(ElfImage& image, const ElfDynamic& dynamic, uint32_t targetFlags,
                              uint64_t target, CodeSlots* codeSlots) {
  if (!image.Loads(target, sizeof(uint64_t), targetFlags)) {
    return "has a relocation that writes outside its writable segments";
  }
  // DT_RELR entries carry no addend, so the address to test has to be read from the slot itself. A
  // slot that cannot be read stays out of the set.
  uint64_t value = 0;
  if (InFunctionTable(dynamic, target) && image.Read(target, &value) &&
      image.Loads(value, 1, PF_X)) {
    codeSlots->insert(target);
  }
  return "";
}

// DT_RELR: an even entry is an address to relocate, an odd one a bitmap of the 63 words
// after the last address.
std::string RelrProblem(ElfImage& image, const ElfDynamic& dynamic, uint32_t targetFlags,
                        CodeSlots* codeSlots) {
  std::vector<Elf64_Relr> entries;
  if (!image.ReadTable(dynamic.Value(DT_RELR), dynamic.Value(DT_RELRSZ) / sizeof(Elf64_Relr),
                       &entries)) {
    return "has its relocations outside its loaded segments";
  }
  uint64_t next = 0;
  for (Elf64_Relr entry : entries) {
    std::string problem;
    if ((entry & 1) == 0) {
      problem = RelrTargetProblem(image, dynamic, targetFlags, entry, codeSlots);
      next = entry + sizeof(uint64_t);
    } else {
      // Bit 0 only marks the entry as a bitmap, so the shift drops it and the next bit stands for
      // the word at `next`. After an entry 0x3d00, `next` is 0x3d08; a bitmap 0xb shifts to binary
      // 101 and relocates 0x3d08 and 0x3d18.
      for (uint64_t bits = entry >> 1, word = 0; bits != 0 && problem.empty(); bits >>= 1, ++word) {
        if ((bits & 1) != 0) {
          problem = RelrTargetProblem(image, dynamic, targetFlags, next + word * 8, codeSlots);
        }
      }
      // The step covers all 63 words, whether their bits were set or not, so that a following
      // bitmap continues in the right place: 0x3d08 becomes 0x3f00.
      next += 63 * sizeof(uint64_t);
    }
    if (!problem.empty()) return problem;
  }
  return "";
}

std::string FunctionTablesProblem(const ElfDynamic& dynamic, const CodeSlots& codeSlots) {
  for (const FunctionTable& table : kFunctionTables) {
    const uint64_t start = dynamic.Value(table.addressTag);
    const uint64_t end = start + dynamic.Value(table.sizeTag);
    // Each slot is an 8-byte address, so a table at 0x3d00 of 0x10 bytes needs both 0x3d00 and
    // 0x3d08 in the set. A slot that no relocation fills fails as well, whatever value the file
    // holds there.
    for (uint64_t slot = start; dynamic.Has(table.addressTag) && slot < end; slot += 8) {
      if (codeSlots.count(slot) == 0) return "has a start or end function outside its code";
    }
  }
  return "";
}

}  // namespace

std::string ElfRelocationsProblem(ElfImage& image, const ElfDynamic& dynamic,
                                  const ElfSymbols& symbols) {
  // Text relocations change segments that are not mapped writable, so with them a target only has
  // to be loaded; without them it also needs PF_W.
  const uint32_t targetFlags = HasTextRelocations(dynamic) ? 0 : PF_W;
  CodeSlots codeSlots;
  std::string problem;
  if (dynamic.Has(DT_RELA)) {
    problem = TableProblem(image, dynamic, symbols, targetFlags, dynamic.Value(DT_RELA),
                           dynamic.Value(DT_RELASZ), &codeSlots);
  }
  if (problem.empty() && dynamic.Has(DT_JMPREL)) {
    problem = TableProblem(image, dynamic, symbols, targetFlags, dynamic.Value(DT_JMPREL),
                           dynamic.Value(DT_PLTRELSZ), &codeSlots);
  }
  if (problem.empty() && dynamic.Has(DT_RELR)) {
    problem = RelrProblem(image, dynamic, targetFlags, &codeSlots);
  }
  return problem.empty() ? FunctionTablesProblem(dynamic, codeSlots) : problem;
}

}  // namespace ferrule_host
