// The check of a plug-in library's file before it is loaded: the real library passes, and
// every way of cutting or damaging its headers is refused with what is wrong.
#include "loader/platform/library_file_check.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "validate/scratch_folder.h"

namespace {

std::string RealLibrary() {
  std::ifstream file(std::string(FERRULE_PLUGIN_DIR) + "/libferrule.so", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

Elf64_Ehdr& HeaderOf(std::string& bytes) {
  return *reinterpret_cast<Elf64_Ehdr*>(bytes.data());
}

struct DamageCase {
  const char* name;
  std::function<void(std::string&)> damage;
  const char* problem;  // a part of the problem; "" : none, still a complete library
};

const DamageCase kDamageCases[] = {
    {"untouched", [](std::string&) {}, ""},
    {"cut_to_4096_bytes", [](std::string& bytes) { bytes.resize(4096); },
     "is only 4096 bytes long, and its segments lie past the end"},
    // The linker puts the section header table at the end of the file.
    {"cut_before_the_last_byte", [](std::string& bytes) { bytes.pop_back(); },
     "its section headers lie past the end"},
    {"cut_inside_the_header", [](std::string& bytes) { bytes.resize(40); },
     "is not an ELF shared library"},
    {"empty", [](std::string& bytes) { bytes.clear(); }, "is not an ELF shared library"},
    {"text", [](std::string& bytes) { bytes = std::string(100, 'x'); },
     "is not an ELF shared library"},
    {"32_bit", [](std::string& bytes) { HeaderOf(bytes).e_ident[EI_CLASS] = ELFCLASS32; },
     "is not a 64-bit little-endian ELF file"},
    {"another_machine", [](std::string& bytes) { HeaderOf(bytes).e_machine = EM_AARCH64; },
     "is not built for x86-64"},
    {"an_object_file", [](std::string& bytes) { HeaderOf(bytes).e_type = ET_REL; },
     "is an ELF file but not a shared library"},
    {"no_program_headers", [](std::string& bytes) { HeaderOf(bytes).e_phnum = 0; },
     "has no valid program header table"},
    {"program_headers_past_the_end",
     [](std::string& bytes) { HeaderOf(bytes).e_phoff = bytes.size() - 8; }, "lie past the end"},
    {"program_header_offset_overflowing",
     [](std::string& bytes) { HeaderOf(bytes).e_phoff = ~uint64_t(0); }, "lie past the end"},
    {"section_headers_past_the_end",
     [](std::string& bytes) { HeaderOf(bytes).e_shoff = bytes.size(); }, "lie past the end"},
    {"a_section_past_the_end",
     [](std::string& bytes) {
       Elf64_Ehdr& header = HeaderOf(bytes);
       auto* sections = reinterpret_cast<Elf64_Shdr*>(bytes.data() + header.e_shoff);
       sections[1].sh_type = SHT_PROGBITS;
       sections[1].sh_size = ~uint64_t(0) / 2;
     },
     "its sections lie past the end"},
};

class LibraryFileCheck : public testing::TestWithParam<DamageCase> {};

TEST_P(LibraryFileCheck, SaysWhatIsWrong) {
  std::string bytes = RealLibrary();
  ASSERT_GT(bytes.size(), 4096u);
  GetParam().damage(bytes);
  ferrule_host::ScratchFolder folder;
  ASSERT_TRUE(folder.Write("libferrule.so", bytes));
  const std::string problem = ferrule_host::LibraryFileProblem(folder.File("libferrule.so"));
  const std::string expected = GetParam().problem;
  if (expected.empty()) {
    EXPECT_EQ(problem, "");
  } else {
    EXPECT_NE(problem.find(expected), std::string::npos) << problem;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LibraryFileCheck, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(LibraryFileCheckFile, AMissingFileCannotBeRead) {
  EXPECT_EQ(ferrule_host::LibraryFileProblem("/no/such/libferrule.so"), "cannot be read");
}

}  // namespace
