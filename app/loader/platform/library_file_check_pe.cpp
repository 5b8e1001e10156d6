/*
 * Checks from its headers and section table that a file is laid out as a 64-bit x86 DLL.
 * LibraryFormatProblem follows the DOS header to the PE headers, and ImageProblem then reads the
 * section table and checks the layout, the sections and the data directories in that order. Later
 * steps use values that earlier ones have tested, such as a section alignment that is not zero, so
 * the order matters. The first problem found is returned as text, and an empty string means that
 * none was found.
 */
#include <windows.h>

#include <cstddef>
#include <vector>

#include "loader/platform/library_file_reader.h"

namespace ferrule_host {

namespace {

std::string HeadersProblem(const IMAGE_NT_HEADERS64& headers, const LibraryFileReader& file) {
  if (headers.Signature != IMAGE_NT_SIGNATURE) return "is not a PE file";
  if (headers.FileHeader.Machine != IMAGE_FILE_MACHINE_AMD64) return "is not built for x86-64";
  if ((headers.FileHeader.Characteristics & IMAGE_FILE_DLL) == 0) {
    return "is a PE file but not a DLL";
  }
  // The declared size must cover the whole structure, as the fields and data directories used
  // later are read from it. A larger size is accepted. The magic separates the 64-bit layout from
  // the 32-bit one, whose fields lie elsewhere.
  if (headers.FileHeader.SizeOfOptionalHeader < sizeof(IMAGE_OPTIONAL_HEADER64) ||
      headers.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
    return "is not a PE32+ (64-bit) DLL";
  }
  if (!file.Holds(0, headers.OptionalHeader.SizeOfHeaders)) return file.CutShort("its headers");
  return "";
}

// The names of the data directories, by index, for what is wrong with one.
const char* const kDirectoryNames[IMAGE_NUMBEROF_DIRECTORY_ENTRIES] = {
    "export directory",     "import directory",       "resource directory",
    "exception directory",  "certificate table",      "base relocations",
    "debug directory",      "architecture directory", "global pointer",
    "TLS directory",        "load configuration",     "bound import directory",
    "import address table", "delay import directory", "runtime header",
    "reserved directory"};

bool IsPowerOfTwo(uint32_t value) {
  // Subtracting 1 flips the lowest set bit and those below it, so only a single set bit leaves
  // nothing in common: 0x1000 & 0xfff is 0, while 0x1800 & 0x17ff is 0x1000. Zero has to be
  // refused separately.
  return value != 0 && (value & (value - 1)) == 0;
}

// The bytes a section takes in memory: its virtual size, or its file bytes when it has none.
uint64_t MemorySize(const IMAGE_SECTION_HEADER& section) {
  return section.Misc.VirtualSize != 0 ? section.Misc.VirtualSize : section.SizeOfRawData;
}

// The image base and alignments: the loader maps the image at a 64 KiB boundary and each
// section at a multiple of the section alignment.
std::string LayoutProblem(const IMAGE_OPTIONAL_HEADER64& optional) {
  if (optional.ImageBase == 0 || optional.ImageBase % 0x10000 != 0) {
    return "has an image base the loader does not accept";
  }
  // Refusing a zero alignment here also keeps SectionsProblem from dividing by zero when it takes
  // the remainder.
  if (!IsPowerOfTwo(optional.SectionAlignment) || !IsPowerOfTwo(optional.FileAlignment) ||
      optional.FileAlignment > optional.SectionAlignment) {
    return "has section alignments the loader does not accept";
  }
  if (optional.SizeOfHeaders > optional.SizeOfImage) return "has headers larger than its image";
  return "";
}

// Every section's bytes in the file lie in it; in memory, the sections follow the headers and
// each other, aligned and without overlapping, inside the image.
std::string SectionsProblem(const LibraryFileReader& file, const IMAGE_OPTIONAL_HEADER64& optional,
                            const std::vector<IMAGE_SECTION_HEADER>& sections) {
  // Starting from the headers' size holds the first section to the same rule as the others: it may
  // not overlap what comes before it.
  uint64_t end = optional.SizeOfHeaders;
  for (const IMAGE_SECTION_HEADER& section : sections) {
    if (!file.Holds(section.PointerToRawData, section.SizeOfRawData)) {
      return file.CutShort("its sections");
    }
    if (section.VirtualAddress % optional.SectionAlignment != 0)
      return "has a section off its section alignment";
    if (section.VirtualAddress < end) return "has sections out of order or overlapping";
    if (!RangeInside(section.VirtualAddress, MemorySize(section), 0, optional.SizeOfImage)) {
      return "has a section past the end of its image";
    }
    // The end is not rounded up to the alignment. A section at 0x1000 of 0x234 bytes ends at
    // 0x1234; with an alignment of 0x1000, the next may start at 0x2000, while one at 0x1000 again
    // is refused.
    end = uint64_t(section.VirtualAddress) + MemorySize(section);
  }
  return "";
}

// The directory lies in the headers or in one section (the certificate table, a file offset,
// in the file).
bool DirectoryRangeInside(const LibraryFileReader& file, const IMAGE_OPTIONAL_HEADER64& optional,
                          const std::vector<IMAGE_SECTION_HEADER>& sections, unsigned index) {
  const IMAGE_DATA_DIRECTORY& directory = optional.DataDirectory[index];
  // Both fields being zero marks a directory the DLL does not have. An address with a size of zero
  // is still checked.
  if (directory.VirtualAddress == 0 && directory.Size == 0) return true;
  if (index == IMAGE_DIRECTORY_ENTRY_SECURITY) {
    return file.Holds(directory.VirtualAddress, directory.Size);
  }
  if (RangeInside(directory.VirtualAddress, directory.Size, 0, optional.SizeOfHeaders)) return true;
  for (const IMAGE_SECTION_HEADER& section : sections) {
    // The whole directory must fit in a single section; one that runs from a section into the next
    // is refused even when the two touch.
    if (RangeInside(directory.VirtualAddress, directory.Size, section.VirtualAddress,
                    MemorySize(section))) {
      return true;
    }
  }
  return false;
}

std::string DirectoriesProblem(const LibraryFileReader& file, const IMAGE_NT_HEADERS64& headers,
                               const std::vector<IMAGE_SECTION_HEADER>& sections) {
  const IMAGE_OPTIONAL_HEADER64& optional = headers.OptionalHeader;
  // This bound keeps the index below inside both DataDirectory and kDirectoryNames. A smaller
  // count is fine, and the directories beyond it are not looked at.
  if (optional.NumberOfRvaAndSizes > IMAGE_NUMBEROF_DIRECTORY_ENTRIES) {
    return "has more data directories than there are";
  }
  for (unsigned index = 0; index < optional.NumberOfRvaAndSizes; ++index) {
    if (!DirectoryRangeInside(file, optional, sections, index)) {
      return std::string("has its ") + kDirectoryNames[index] + " outside its sections";
    }
  }
  return "";
}

std::string ImageProblem(LibraryFileReader& file, const IMAGE_NT_HEADERS64& headers,
                         uint64_t tableOffset) {
  std::vector<IMAGE_SECTION_HEADER> sections;
  if (!file.ReadTable(tableOffset, headers.FileHeader.NumberOfSections, &sections)) {
    return file.CutShort("its section headers");
  }
  std::string problem = LayoutProblem(headers.OptionalHeader);
  if (problem.empty()) problem = SectionsProblem(file, headers.OptionalHeader, sections);
  return problem.empty() ? DirectoriesProblem(file, headers, sections) : problem;
}

}  // namespace

std::string LibraryFormatProblem(LibraryFileReader& file) {
  IMAGE_DOS_HEADER dos;
  if (!file.ReadAt(0, &dos, sizeof dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) {
    return "is not a Windows DLL";
  }
  IMAGE_NT_HEADERS64 headers;
  // e_lfanew is signed, and the cast keeps a negative value from being sign-extended to 64 bits:
  // -1 becomes the offset 0xffffffff.
  const uint64_t headersOffset = uint32_t(dos.e_lfanew);
  if (!file.ReadAt(headersOffset, &headers, sizeof headers)) {
    return file.CutShort("its PE headers");
  }
  const std::string problem = HeadersProblem(headers, file);
  if (!problem.empty()) return problem;
  // The section table follows the optional header at its declared size, which can exceed the
  // structure's. With headers at 0x80, the optional header starts 24 bytes on, and a size of 240
  // puts the table at 0x188.
  const uint64_t tableOffset = headersOffset + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) +
                               headers.FileHeader.SizeOfOptionalHeader;
  return ImageProblem(file, headers, tableOffset);
}

}  // namespace ferrule_host
