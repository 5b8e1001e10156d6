#include "loader/platform/library_file_check_elf.h"

namespace ferrule_host {

namespace {

constexpr const char* kHashPastTable = "has a hash table that reaches past its end";

// The number of symbols a GNU hash table covers: one past the last chain's last index. The
// loader indexes the symbol table with every index of the chains.
std::string CountGnuHashSymbols(ElfImage& image, uint64_t address, uint64_t* count) {
  std::vector<uint32_t> header;  // buckets, first hashed symbol, bloom words, bloom shift
  if (!image.ReadTable(address, 4, &header)) return kHashPastTable;
  const uint32_t bloomWords = header[2];
  // The loader takes the bloom filter's size for a power of two and divides by the buckets.
  if (header[0] == 0 || bloomWords == 0 || (bloomWords & (bloomWords - 1)) != 0) {
    return "has a GNU hash table of the wrong shape";
  }
  const uint64_t buckets = address + 16 + uint64_t(bloomWords) * 8;
  std::vector<uint32_t> starts;
  if (!image.Loads(address, buckets - address, PF_R) ||
      !image.ReadTable(buckets, header[0], &starts)) {
    return kHashPastTable;
  }
  const uint64_t chains = buckets + uint64_t(header[0]) * 4;
  *count = header[1];
  // A chain that starts below *count ends where the one walked before it ended, or earlier:
  // each entry is read once.
  for (uint64_t symbol : starts) {
    if (symbol == 0) continue;
    if (symbol < header[1]) return "has a GNU hash table of the wrong shape";
    if (symbol < *count) continue;
    for (uint32_t hash = 0; (hash & 1) == 0; ++symbol) {
      if (!image.Read(chains + (symbol - header[1]) * 4, &hash)) return kHashPastTable;
      *count = std::max(*count, symbol + 1);
    }
  }
  // The entries between the chains walked lie in one segment too.
  return image.Loads(chains, (*count - header[1]) * 4, PF_R) ? "" : kHashPastTable;
}

// The number of symbols a System V hash table covers: its chain count, each index below it.
std::string CountHashSymbols(ElfImage& image, uint64_t address, uint64_t* count) {
  std::vector<uint32_t> header;  // buckets, chains
  std::vector<uint32_t> indexes;
  if (!image.ReadTable(address, 2, &header) ||
      !image.ReadTable(address + 8, uint64_t(header[0]) + header[1], &indexes)) {
    return kHashPastTable;
  }
  if (header[0] == 0) return "has a hash table of the wrong shape";
  for (uint32_t index : indexes) {
    if (index >= header[1]) return "has a hash table of the wrong shape";
  }
  *count = header[1];
  return "";
}

std::string SymbolProblem(const ElfImage& image, const ElfStrings& strings,
                          const Elf64_Sym& symbol) {
  if (!strings.HoldsName(symbol.st_name)) return "has a symbol named past its string table";
  if (symbol.st_shndx == SHN_UNDEF || symbol.st_shndx >= SHN_LORESERVE) return "";
  const unsigned type = ELF64_ST_TYPE(symbol.st_info);
  if ((type == STT_FUNC || type == STT_GNU_IFUNC) && !image.Loads(symbol.st_value, 1, PF_X)) {
    return "has a function symbol outside its code";
  }
  if (type == STT_OBJECT && !image.Loads(symbol.st_value, symbol.st_size, 0)) {
    return "has a data symbol outside its loaded segments";
  }
  return "";
}

}  // namespace

std::string ElfSymbolsProblem(ElfImage& image, const ElfDynamic& dynamic, const ElfStrings& strings,
                              ElfSymbols* symbols) {
  uint64_t count = 0;
  std::string problem = "has no symbol hash table";
  if (dynamic.Has(DT_GNU_HASH)) {
    problem = CountGnuHashSymbols(image, dynamic.Value(DT_GNU_HASH), &count);
  } else if (dynamic.Has(DT_HASH)) {
    problem = CountHashSymbols(image, dynamic.Value(DT_HASH), &count);
  }
  if (!problem.empty()) return problem;
  if (!image.ReadTable(dynamic.Value(DT_SYMTAB), count, &symbols->table)) {
    return "has its dynamic symbol table outside its loaded segments";
  }
  for (const Elf64_Sym& symbol : symbols->table) {
    if (std::string found = SymbolProblem(image, strings, symbol); !found.empty()) return found;
  }
  return "";
}

}  // namespace ferrule_host
