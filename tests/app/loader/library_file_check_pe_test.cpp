// The check of a plug-in DLL's file before it is loaded: the real DLL passes, and every way of
// damaging its headers, its section layout or its data directories is refused with what is
// wrong, by the check and by the programs that load it (under Wine).
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "damaged_library.h"

namespace {

using damaged_library::DamageCase;

// An address that no section of the DLL covers.
constexpr DWORD kOutside = 0x40000000;

// The DOS header at offset 0 gives the place of the NT headers in e_lfanew. Nothing is checked
// here, so the bytes must still be an intact 64-bit PE file. The reference points into the string
// and ends with a change of its size, so a damage takes it afresh.
IMAGE_NT_HEADERS64& HeadersOf(std::string& bytes) {
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
  return *reinterpret_cast<IMAGE_NT_HEADERS64*>(bytes.data() + dos->e_lfanew);
}

// The section table follows the optional header, and IMAGE_FIRST_SECTION finds it from the
// header's own size field. The index counts from 0 in table order and must be below the file's
// section count.
IMAGE_SECTION_HEADER& SectionOf(std::string& bytes, unsigned index) {
  return IMAGE_FIRST_SECTION(&HeadersOf(bytes))[index];
}

// The index is one of the IMAGE_DIRECTORY_ENTRY_ constants, which number the 16 slots of the
// optional header's array.
IMAGE_DATA_DIRECTORY& DirectoryOf(std::string& bytes, unsigned index) {
  return HeadersOf(bytes).OptionalHeader.DataDirectory[index];
}

// A damage that moves the data directory `index` out of the sections.
std::function<void(std::string&)> MoveDirectoryOutside(unsigned index) {
  // The index is captured by value, as the damage runs long after this call has returned. The
  // directory's size stays as it was, so the address is the one thing wrong with it.
  return [index](std::string& bytes) { DirectoryOf(bytes, index).VirtualAddress = kOutside; };
}

// A row holds a name, the damage done to the file's bytes and the words expected in the refusal,
// empty where the file must pass. Values are chosen to break one rule: an image base must be a
// multiple of 64 KiB, so adding 0x1000 spoils it while it stays page-aligned; 0x1800 has two bits
// set and is no power of two; 17 directories is one more than the format's 16.
const std::vector<DamageCase> kDamageCases = {
    {"untouched", [](std::string&) {}, ""},
    {"cut_to_4096_bytes", [](std::string& bytes) { bytes.resize(4096); },
     "is only 4096 bytes long, and its sections lie past the end"},
    {"empty", [](std::string& bytes) { bytes.clear(); }, "is not a Windows DLL"},
    {"not_a_dll",
     [](std::string& bytes) { HeadersOf(bytes).FileHeader.Characteristics &= ~IMAGE_FILE_DLL; },
     "is a PE file but not a DLL"},
    // The image base and the section layout.
    {"image_base_zero", [](std::string& bytes) { HeadersOf(bytes).OptionalHeader.ImageBase = 0; },
     "has an image base the loader does not accept"},
    {"image_base_unaligned",
     [](std::string& bytes) { HeadersOf(bytes).OptionalHeader.ImageBase += 0x1000; },
     "has an image base the loader does not accept"},
    {"section_alignment_not_a_power_of_two",
     [](std::string& bytes) { HeadersOf(bytes).OptionalHeader.SectionAlignment = 0x1800; },
     "has section alignments the loader does not accept"},
    {"headers_past_the_file",
     [](std::string& bytes) { HeadersOf(bytes).OptionalHeader.SizeOfHeaders = 0x7fff0000; },
     "lie past the end"},
    {"sections_overlapping",
     [](std::string& bytes) {
       // Copying the address of section 0 keeps section 1 on its alignment, so the overlap is what
       // gets refused and not the alignment, which the next row covers.
       SectionOf(bytes, 1).VirtualAddress = SectionOf(bytes, 0).VirtualAddress;
     },
     "has sections out of order or overlapping"},
    {"section_off_its_alignment",
     [](std::string& bytes) { SectionOf(bytes, 1).VirtualAddress += 0x10; },
     "has a section off its section alignment"},
    {"section_past_the_image",
     [](std::string& bytes) { SectionOf(bytes, 0).Misc.VirtualSize = kOutside; },
     "has a section past the end of its image"},
    {"image_smaller_than_its_sections",
     [](std::string& bytes) { HeadersOf(bytes).OptionalHeader.SizeOfImage = 0x2000; },
     "has a section past the end of its image"},
    // The data directories.
    {"too_many_directories",
     [](std::string& bytes) { HeadersOf(bytes).OptionalHeader.NumberOfRvaAndSizes = 17; },
     "has more data directories than there are"},
    {"export_directory_outside", MoveDirectoryOutside(IMAGE_DIRECTORY_ENTRY_EXPORT),
     "has its export directory outside its sections"},
    {"import_directory_outside", MoveDirectoryOutside(IMAGE_DIRECTORY_ENTRY_IMPORT),
     "has its import directory outside its sections"},
    {"import_directory_too_long",
     [](std::string& bytes) { DirectoryOf(bytes, IMAGE_DIRECTORY_ENTRY_IMPORT).Size = kOutside; },
     "has its import directory outside its sections"},
    {"resource_directory_outside", MoveDirectoryOutside(IMAGE_DIRECTORY_ENTRY_RESOURCE),
     "has its resource directory outside its sections"},
    {"exception_directory_outside", MoveDirectoryOutside(IMAGE_DIRECTORY_ENTRY_EXCEPTION),
     "has its exception directory outside its sections"},
    {"base_relocations_outside", MoveDirectoryOutside(IMAGE_DIRECTORY_ENTRY_BASERELOC),
     "has its base relocations outside its sections"},
    {"tls_directory_outside", MoveDirectoryOutside(IMAGE_DIRECTORY_ENTRY_TLS),
     "has its TLS directory outside its sections"},
    {"import_address_table_outside", MoveDirectoryOutside(IMAGE_DIRECTORY_ENTRY_IAT),
     "has its import address table outside its sections"},
    {"certificate_table_past_the_file",
     [](std::string& bytes) {
       // The certificate table is the one directory whose address is a file offset and not an
       // address in the image. Starting at the file's size, its 16 bytes lie wholly past the end:
       // in a file of 50000 bytes they would be 50000 to 50015.
       DirectoryOf(bytes, IMAGE_DIRECTORY_ENTRY_SECURITY) = {DWORD(bytes.size()), 16};
     },
     "has its certificate table outside its sections"},
};

}  // namespace

namespace damaged_library {

// The table is local to this source file, and this function is how other files reach it. The
// vector is filled during static initialisation, so another file's static initialiser must not
// count on its rows.
const std::vector<DamageCase>& DamageCases() {
  return kDamageCases;
}

}  // namespace damaged_library
