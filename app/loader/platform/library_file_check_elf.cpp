/*
 * Checks an ELF library from the outside in: the file header, then the program and section header
 * tables with the bytes they point to, then the image those segments form in memory. Each step
 * gives a phrase for the first problem or "", and a later step runs only after "", because it uses
 * what the earlier ones proved.
 */
#include "loader/platform/library_file_check_elf.h"

#include <vector>

namespace ferrule_host {

namespace {

bool HasElfMagic(const Elf64_Ehdr& header) {
  return header.e_ident[EI_MAG0] == ELFMAG0 && header.e_ident[EI_MAG1] == ELFMAG1 &&
         header.e_ident[EI_MAG2] == ELFMAG2 && header.e_ident[EI_MAG3] == ELFMAG3;
}

std::string HeaderProblem(const Elf64_Ehdr& header) {
  if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB) {
    return "is not a 64-bit little-endian ELF file";
  }
  if (header.e_machine != EM_X86_64) return "is not built for x86-64";
  if (header.e_type != ET_DYN) return "is an ELF file but not a shared library";
  // The table is read as an array of Elf64_Phdr, so another entry size would misplace every entry
  // after the first.
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0) {
    return "has no valid program header table";
  }
  if (header.e_shnum != 0 && header.e_shentsize != sizeof(Elf64_Shdr)) {
    return "has a section header table of the wrong entry size";
  }
  return "";
}

// Every segment's bytes lie in the file.
std::string SegmentsProblem(LibraryFileReader& file, const Elf64_Ehdr& header,
                            std::vector<Elf64_Phdr>* segments) {
  if (!file.ReadTable(header.e_phoff, header.e_phnum, segments)) {
    return file.CutShort("its program headers");
  }
  for (const Elf64_Phdr& segment : *segments) {
    // p_filesz counts only the bytes in the file; a segment may be larger in memory, where the
    // rest is zeros.
    if (!file.Holds(segment.p_offset, segment.p_filesz)) return file.CutShort("its segments");
  }
  return "";
}

// Every section with bytes in the file lies in it.
std::string SectionsProblem(LibraryFileReader& file, const Elf64_Ehdr& header) {
  // Section headers are optional in a shared library, as loading goes by the program headers.
  if (header.e_shnum == 0) return "";
  std::vector<Elf64_Shdr> sections;
  if (!file.ReadTable(header.e_shoff, header.e_shnum, &sections)) {
    return file.CutShort("its section headers");
  }
  for (const Elf64_Shdr& section : sections) {
    // A SHT_NOBITS section such as .bss has a size but no bytes in the file.
    if (section.sh_type != SHT_NOBITS && !file.Holds(section.sh_offset, section.sh_size)) {
      return file.CutShort("its sections");
    }
  }
  return "";
}

}  // namespace

std::string LibraryFormatProblem(LibraryFileReader& file) {
  Elf64_Ehdr header;
  // A file shorter than the header fails here too, before any header field is used.
  if (!file.ReadAt(0, &header, sizeof header) || !HasElfMagic(header)) {
    return "is not an ELF shared library";
  }
  std::vector<Elf64_Phdr> segments;
  std::string problem = HeaderProblem(header);
  if (problem.empty()) problem = SegmentsProblem(file, header, &segments);
  if (problem.empty()) problem = SectionsProblem(file, header);
  if (!problem.empty()) return problem;
  ElfImage image(file, std::move(segments));
  // The layout comes first, since ElfImage finds addresses correctly only among ordered PT_LOADs
  // that do not overlap.
  problem = ElfSegmentLayoutProblem(image);
  return problem.empty() ? ElfDynamicProblem(image) : problem;
}

}  // namespace ferrule_host
