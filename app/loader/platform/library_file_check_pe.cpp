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
  if (headers.FileHeader.SizeOfOptionalHeader < sizeof(IMAGE_OPTIONAL_HEADER64) ||
      headers.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
    return "is not a PE32+ (64-bit) DLL";
  }
  if (!file.Holds(0, headers.OptionalHeader.SizeOfHeaders)) return file.CutShort("its headers");
  return "";
}

// Every section's bytes in the file lie in it.
std::string SectionsProblem(LibraryFileReader& file, uint64_t tableOffset, unsigned count) {
  std::vector<IMAGE_SECTION_HEADER> sections;
  if (!file.ReadTable(tableOffset, count, &sections)) return file.CutShort("its section headers");
  for (const IMAGE_SECTION_HEADER& section : sections) {
    if (!file.Holds(section.PointerToRawData, section.SizeOfRawData)) {
      return file.CutShort("its sections");
    }
  }
  return "";
}

}  // namespace

std::string LibraryFormatProblem(LibraryFileReader& file) {
  IMAGE_DOS_HEADER dos;
  if (!file.ReadAt(0, &dos, sizeof dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) {
    return "is not a Windows DLL";
  }
  IMAGE_NT_HEADERS64 headers;
  const uint64_t headersOffset = uint32_t(dos.e_lfanew);
  if (!file.ReadAt(headersOffset, &headers, sizeof headers)) {
    return file.CutShort("its PE headers");
  }
  const std::string problem = HeadersProblem(headers, file);
  if (!problem.empty()) return problem;
  const uint64_t tableOffset = headersOffset + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) +
                               headers.FileHeader.SizeOfOptionalHeader;
  return SectionsProblem(file, tableOffset, headers.FileHeader.NumberOfSections);
}

}  // namespace ferrule_host
