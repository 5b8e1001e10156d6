/*
 * Checks the dynamic section, which tells the loader where its tables lie. ReadDynamic collects
 * the tags into an ElfDynamic, two tables of rules then test addresses, sizes and entry sizes, and
 * StringsProblem loads the string table. Symbols, versions and relocations follow, using those
 * strings and the symbol table. The order matters: later steps take values for granted that
 * earlier ones have checked, and the first problem ends the run.
 */
#include <algorithm>

#include "loader/platform/library_file_check_elf.h"

namespace ferrule_host {

namespace {

// A table of the dynamic section: where it lies and how long it is (the value of `sizeTag`,
// or `fixedSize` when there is no such tag), and the access its segment must give.
struct DynamicTable {
  int64_t addressTag;
  int64_t sizeTag;  // 0: `fixedSize` bytes
  // Used when sizeTag is 0: the least that must be there, such as one entry or the table's fixed
  // head.
  uint64_t fixedSize;
  // PF_R, PF_W and PF_X bits, all of which the one segment holding the table must have.
  uint32_t flags;
  const char* name;
};

// Tables without a size tag are checked here only for their first entry or head, and code only for
// its first byte. The function arrays and the global offset table must be writable because
// relocation writes addresses into them.
const DynamicTable kDynamicTables[] = {
    {DT_STRTAB, DT_STRSZ, 0, PF_R, "dynamic string table"},
    {DT_SYMTAB, 0, sizeof(Elf64_Sym), PF_R, "dynamic symbol table"},
    {DT_GNU_HASH, 0, 4 * sizeof(uint32_t), PF_R, "GNU hash table"},
    {DT_HASH, 0, 2 * sizeof(uint32_t), PF_R, "hash table"},
    {DT_RELA, DT_RELASZ, 0, PF_R, "relocations"},
    {DT_REL, DT_RELSZ, 0, PF_R, "relocations"},
    {DT_RELR, DT_RELRSZ, 0, PF_R, "relative relocations"},
    {DT_JMPREL, DT_PLTRELSZ, 0, PF_R, "PLT relocations"},
    {DT_VERNEED, 0, sizeof(Elf64_Verneed), PF_R, "version needs"},
    {DT_VERDEF, 0, sizeof(Elf64_Verdef), PF_R, "version definitions"},
    {DT_VERSYM, 0, sizeof(Elf64_Half), PF_R, "symbol versions"},
    {DT_INIT_ARRAY, DT_INIT_ARRAYSZ, 0, PF_R | PF_W, "initialisation functions"},
    {DT_FINI_ARRAY, DT_FINI_ARRAYSZ, 0, PF_R | PF_W, "finalisation functions"},
    {DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ, 0, PF_R | PF_W, "pre-initialisation functions"},
    {DT_INIT, 0, 1, PF_X, "initialisation code"},
    {DT_FINI, 0, 1, PF_X, "finalisation code"},
    {DT_PLTGOT, 0, 3 * sizeof(uint64_t), PF_R | PF_W, "global offset table"},
};

// An entry size the loader takes for granted (it asserts most of them), for a table that is
// there: the value of `sizeTag` is `size`, or with `whole` a whole number of entries of it.
struct EntrySize {
  int64_t tableTag;
  int64_t sizeTag;
  uint64_t size;
  // True when sizeTag gives the length of the whole table, false when it gives the size of one
  // entry.
  bool whole;
  const char* name;
};

const EntrySize kEntrySizes[] = {
    {DT_SYMTAB, DT_SYMENT, sizeof(Elf64_Sym), false, "symbol"},
    {DT_RELA, DT_RELAENT, sizeof(Elf64_Rela), false, "relocation"},
    {DT_RELR, DT_RELRENT, sizeof(Elf64_Relr), false, "relative relocation"},
    {DT_RELA, DT_RELASZ, sizeof(Elf64_Rela), true, "relocation table"},
    {DT_JMPREL, DT_PLTRELSZ, sizeof(Elf64_Rela), true, "PLT relocation table"},
    {DT_RELR, DT_RELRSZ, sizeof(Elf64_Relr), true, "relative relocation table"},
    {DT_INIT_ARRAY, DT_INIT_ARRAYSZ, sizeof(uint64_t), true, "initialisation function table"},
    {DT_FINI_ARRAY, DT_FINI_ARRAYSZ, sizeof(uint64_t), true, "finalisation function table"},
};

// The names that dynamic entries give as offsets into the string table.
const int64_t kNameTags[] = {DT_SONAME, DT_RPATH, DT_RUNPATH};

std::string ReadDynamic(ElfImage& image, ElfDynamic* dynamic) {
  const auto& segments = image.Segments();
  const auto segment = std::find_if(segments.begin(), segments.end(),
                                    [](const Elf64_Phdr& s) { return s.p_type == PT_DYNAMIC; });
  if (segment == segments.end()) return "has no dynamic segment";
  std::vector<Elf64_Dyn> entries;
  // The division drops an incomplete entry at the end: 40 bytes give two entries of 16.
  if (!image.ReadTable(segment->p_vaddr, segment->p_filesz / sizeof(Elf64_Dyn), &entries)) {
    return "has its dynamic segment outside its loaded segments";
  }
  for (const Elf64_Dyn& entry : entries) {
    // The list ends here; whatever follows DT_NULL in the segment is ignored.
    if (entry.d_tag == DT_NULL) return "";
    // DT_NEEDED may occur many times and the map keeps one value per tag, so the names are
    // gathered separately.
    if (entry.d_tag == DT_NEEDED) dynamic->needed.push_back(entry.d_un.d_val);
    dynamic->values[entry.d_tag] = entry.d_un.d_val;
  }
  return "has a dynamic section without its closing entry";
}

std::string TablesProblem(const ElfImage& image, const ElfDynamic& dynamic) {
  for (const DynamicTable& table : kDynamicTables) {
    // A table that is absent is no problem here; StringsProblem insists on the two that must
    // exist.
    if (!dynamic.Has(table.addressTag)) continue;
    if (table.sizeTag != 0 && !dynamic.Has(table.sizeTag)) {
      return std::string("has its ") + table.name + " without their size";
    }
    const uint64_t size = table.sizeTag != 0 ? dynamic.Value(table.sizeTag) : table.fixedSize;
    // Loads looks at memory, which may reach past a segment's file bytes, so passing here does not
    // yet mean that the table can be read from the file.
    if (!image.Loads(dynamic.Value(table.addressTag), size, table.flags)) {
      return std::string("has its ") + table.name + " outside its loaded segments";
    }
  }
  return "";
}

std::string EntrySizesProblem(const ElfDynamic& dynamic) {
  for (const EntrySize& entry : kEntrySizes) {
    if (!dynamic.Has(entry.tableTag)) continue;
    // A missing tag reads as 0. That fails the test for one entry's size, while for whole tables
    // TablesProblem has already required the size tag.
    const uint64_t value = dynamic.Value(entry.sizeTag);
    // With 24-byte Elf64_Rela entries, a table of 48 bytes passes and one of 50 is reported.
    if (entry.whole ? value % entry.size != 0 : value != entry.size) {
      return std::string("gives its ") + entry.name + " size as " + std::to_string(value) +
             " bytes, which is not " + (entry.whole ? "a multiple of " : "") +
             std::to_string(entry.size);
    }
  }
  // A missing DT_PLTREL reads as 0 and is refused as well.
  if (dynamic.Has(DT_JMPREL) && dynamic.Value(DT_PLTREL) != DT_RELA) {
    return "has PLT relocations of a kind x86-64 does not use";
  }
  return "";
}

std::string StringsProblem(ElfImage& image, const ElfDynamic& dynamic, ElfStrings* strings) {
  if (!dynamic.Has(DT_STRTAB) || !dynamic.Has(DT_SYMTAB)) return "has no dynamic symbol table";
  // DT_STRSZ is known to be there, since TablesProblem refuses a DT_STRTAB without it. A table in
  // the zero-filled part of a segment fails here, as it has no bytes in the file.
  if (!image.ReadTable(dynamic.Value(DT_STRTAB), dynamic.Value(DT_STRSZ), &strings->bytes)) {
    return "has its dynamic string table outside its loaded segments";
  }
  // The needed libraries' names and the single name tags go through the same check, that each
  // starts and ends inside the table.
  std::vector<uint64_t> names = dynamic.needed;
  for (int64_t tag : kNameTags) {
    if (dynamic.Has(tag)) names.push_back(dynamic.Value(tag));
  }
  for (uint64_t name : names) {
    if (!strings->HoldsName(name)) return "has a dynamic entry naming past its string table";
  }
  return "";
}

}  // namespace

std::string ElfDynamicProblem(ElfImage& image) {
  ElfDynamic dynamic;
  ElfStrings strings;
  ElfSymbols symbols;
  std::string problem = ReadDynamic(image, &dynamic);
  if (problem.empty()) problem = TablesProblem(image, dynamic);
  if (problem.empty()) problem = EntrySizesProblem(dynamic);
  if (problem.empty()) problem = StringsProblem(image, dynamic, &strings);
  // Fills `symbols`, which the version and relocation checks below depend on.
  if (problem.empty()) problem = ElfSymbolsProblem(image, dynamic, strings, &symbols);
  if (problem.empty()) problem = ElfVersionsProblem(image, dynamic, strings, symbols);
  if (problem.empty()) problem = ElfRelocationsProblem(image, dynamic, symbols);
  return problem;
}

}  // namespace ferrule_host
