// The checks of an ELF library's image as the loader maps it, run after the file check
// (library_file_check_elf.cpp) found its headers complete. Each gives what is wrong as a
// phrase that follows "it" ("has its dynamic symbol table outside its loaded segments"), ""
// when nothing is. Everything is read from the file through its loaded segments.
#pragma once

#include <elf.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "loader/platform/library_file_reader.h"

namespace ferrule_host {

// The addresses of a library as its PT_LOAD segments lay them out. Loads and the reads look
// a PT_LOAD up by address: they hold once ElfSegmentLayoutProblem found the PT_LOADs in
// order, without overlapping.
class ElfImage {
 public:
  ElfImage(LibraryFileReader& file, std::vector<Elf64_Phdr> segments);

  const std::vector<Elf64_Phdr>& Segments() const { return segments_; }
  // The PT_LOADs in the order of the program header table.
  const std::vector<Elf64_Phdr>& LoadSegments() const { return loads_; }
  // The `size` bytes at `address` lie in the memory of one PT_LOAD that has every flag of
  // `flags` (PF_R, PF_W, PF_X).
  bool Loads(uint64_t address, uint64_t size, uint32_t flags) const;
  // The `count` entries at `address` into `out`, read from the file bytes of one readable
  // PT_LOAD; false when they do not lie in one.
  template <class Entry>
  bool ReadTable(uint64_t address, uint64_t count, std::vector<Entry>* out) {
    const Elf64_Phdr* segment = FileSegmentHolding(address, count, sizeof(Entry));
    return segment != nullptr &&
           file_.ReadTable(segment->p_offset + (address - segment->p_vaddr), count, out);
  }
  // The entry at `address`, read as ReadTable reads one.
  template <class Entry>
  bool Read(uint64_t address, Entry* out) {
    std::vector<Entry> entries;
    if (!ReadTable(address, 1, &entries)) return false;
    *out = entries[0];
    return true;
  }

 private:
  // The readable PT_LOAD whose file bytes hold `count` entries of `entrySize` at `address`.
  const Elf64_Phdr* FileSegmentHolding(uint64_t address, uint64_t count, uint64_t entrySize) const;
  // The last PT_LOAD that starts at or before `address`, or null.
  const Elf64_Phdr* LoadAt(uint64_t address) const;

  LibraryFileReader& file_;
  std::vector<Elf64_Phdr> segments_;
  std::vector<Elf64_Phdr> loads_;
};

// The dynamic section: the value of each tag (the last entry of a tag counts, as for the
// loader) and the DT_NEEDED names' offsets in order.
struct ElfDynamic {
  std::map<int64_t, uint64_t> values;
  std::vector<uint64_t> needed;

  bool Has(int64_t tag) const { return values.count(tag) != 0; }
  // The tag's value, 0 when the tag is missing.
  uint64_t Value(int64_t tag) const;
};

// The dynamic string table (DT_STRTAB, DT_STRSZ bytes).
struct ElfStrings {
  std::vector<char> bytes;
  // A NUL-terminated name starts at `offset` inside the table.
  bool HoldsName(uint64_t offset) const;
  // The name at `offset`; HoldsName(offset) must hold.
  std::string Name(uint64_t offset) const { return bytes.data() + offset; }
};

// What the loader looks up in a library: its symbols, counted from its hash table.
struct ElfSymbols {
  std::vector<Elf64_Sym> table;
};

// The segments of the program header table: PT_LOAD flags and layout, and the segments that
// the loader reads in memory inside a PT_LOAD.
std::string ElfSegmentLayoutProblem(const ElfImage& image);
// The dynamic section, its pointers and sizes, its strings; then the symbols, versions and
// relocations it points to.
std::string ElfDynamicProblem(ElfImage& image);
// The hash table and the symbol table it counts; fills `symbols` when they are sound.
std::string ElfSymbolsProblem(ElfImage& image, const ElfDynamic& dynamic, const ElfStrings& strings,
                              ElfSymbols* symbols);
// The version needs, definitions and the version of each symbol.
std::string ElfVersionsProblem(ElfImage& image, const ElfDynamic& dynamic,
                               const ElfStrings& strings, const ElfSymbols& symbols);
// The RELA and PLT relocations: their symbols, where they write, the code they point to.
std::string ElfRelocationsProblem(ElfImage& image, const ElfDynamic& dynamic,
                                  const ElfSymbols& symbols);

}  // namespace ferrule_host
