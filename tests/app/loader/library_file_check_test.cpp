// The check of a plug-in library's file before it is loaded: the real library passes, and
// every way of cutting or damaging its headers, its segments and what its dynamic section
// points to is refused with what is wrong, by the check and by the programs that load it.

#include "loader/platform/library_file_check.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "damaged_library.h"

namespace {

using damaged_library::DamageCase;

// An address that no segment of the library covers.
constexpr uint64_t kOutside = 0x40000000;

// The ELF header lies at offset 0, so the string must hold at least its 64 bytes. The reference
// points into the string: a damage that cuts or replaces the bytes must not use it afterwards.
Elf64_Ehdr& HeaderOf(std::string& bytes) {
  return *reinterpret_cast<Elf64_Ehdr*>(bytes.data());
}

template <class Entry>
Entry* At(std::string& bytes, uint64_t offset) {
  // The offset is a place in the file, not an address in the loaded image; addresses go through
  // OffsetOf first. The result steps by whole entries, which lets callers index it or advance it
  // with ++.
  return reinterpret_cast<Entry*>(bytes.data() + offset);
}

// The `index`-th segment of `type`.
Elf64_Phdr& SegmentOf(std::string& bytes, uint32_t type, int index = 0) {
  // The walk has no end of its own, so the file must hold the wanted segment. It looks at the type
  // and not at addresses, so it still finds a segment whose address has been moved.
  auto* segments = At<Elf64_Phdr>(bytes, HeaderOf(bytes).e_phoff);
  for (int i = 0;; ++i) {
    // The index counts down on matching segments alone, as && skips the decrement for other types.
    // With index 1 the first match lowers it to 0 and the second is returned.
    if (segments[i].p_type == type && index-- == 0) return segments[i];
  }
}

// The file offset of an address in the loaded segments.
uint64_t OffsetOf(std::string& bytes, uint64_t address) {
  // Takes the loaded segments in turn until one covers the address, so the address must be one
  // that has bytes in the file.
  for (int i = 0;; ++i) {
    const Elf64_Phdr& load = SegmentOf(bytes, PT_LOAD, i);
    // The subtraction is unsigned: an address below the segment wraps to a huge number and fails
    // the same comparison as one past its end. For a segment at address 0x2000 and file offset
    // 0x1000, address 0x2100 gives offset 0x1100. The size in the file is used because the
    // zero-filled rest of a segment has no bytes there.
    if (address - load.p_vaddr < load.p_filesz) return load.p_offset + (address - load.p_vaddr);
  }
}

// The dynamic entry of `tag`.
Elf64_Dyn& DynamicEntry(std::string& bytes, int64_t tag) {
  // The section is found by its file offset, so it needs no address translation. Where a tag
  // occurs several times, as DT_NEEDED may, the first entry is the one returned.
  auto* entry = At<Elf64_Dyn>(bytes, SegmentOf(bytes, PT_DYNAMIC).p_offset);
  while (entry->d_tag != tag) ++entry;
  return *entry;
}

// The table that the dynamic entry of `tag` points to.
template <class Entry>
Entry* DynamicTable(std::string& bytes, int64_t tag) {
  // The entry holds an address as linked, since the file has not been loaded or relocated, so it
  // is turned into a file offset before it is used. A damage to this same entry must come after
  // the table has been found.
  return At<Entry>(bytes, OffsetOf(bytes, DynamicEntry(bytes, tag).d_un.d_ptr));
}

Elf64_Shdr& SectionNamed(std::string& bytes, const char* name) {
  auto* sections = At<Elf64_Shdr>(bytes, HeaderOf(bytes).e_shoff);
  // Section names are offsets into a string table, which is itself a section: e_shstrndx is its
  // index. The name must exist in the file, as the search below has no other end.
  const char* names = bytes.data() + sections[HeaderOf(bytes).e_shstrndx].sh_offset;
  for (int i = 0;; ++i) {
    if (std::strcmp(names + sections[i].sh_name, name) == 0) return sections[i];
  }
}

// The first defined function of the dynamic symbol table.
Elf64_Sym& FirstFunction(std::string& bytes) {
  // Undefined symbols are skipped because they are imports, with no code in this library that a
  // wrong value could miss. The walk starts at the empty symbol 0, which is no function and is
  // passed over.
  auto* symbol = DynamicTable<Elf64_Sym>(bytes, DT_SYMTAB);
  while (ELF64_ST_TYPE(symbol->st_info) != STT_FUNC || symbol->st_shndx == SHN_UNDEF) ++symbol;
  return *symbol;
}

// The relocation that fills the first slot of the initialisation functions.
Elf64_Rela& InitArrayRelocation(std::string& bytes) {
  // The slot is recognised by its address: the relocation whose target is the start of the array
  // that DT_INIT_ARRAY names. Its addend holds the function's address, so damages change the
  // relocation and not the slot's own bytes.
  auto* relocation = DynamicTable<Elf64_Rela>(bytes, DT_RELA);
  while (relocation->r_offset != DynamicEntry(bytes, DT_INIT_ARRAY).d_un.d_ptr) ++relocation;
  return *relocation;
}

// A damage that sets the value of the dynamic entry `tag`.
std::function<void(std::string&)> SetDynamic(int64_t tag, uint64_t value) {
  // The value and the pointer of a dynamic entry share one 8-byte union, so this sets sizes and
  // addresses alike. Both arguments are captured by value, as the damage runs after this call.
  return [tag, value](std::string& bytes) { DynamicEntry(bytes, tag).d_un.d_val = value; };
}

// A damage that moves the first segment of `type` out of the loaded segments.
std::function<void(std::string&)> MoveSegmentOutside(uint32_t type) {
  // The file offset stays, so the segment's bytes can still be read from the file while its
  // address lies in no loaded segment. It suits types other than PT_LOAD, whose own addresses
  // define what counts as inside.
  return [type](std::string& bytes) { SegmentOf(bytes, type).p_vaddr = kOutside; };
}

// The values are picked so that the intended rule is the one broken. Cutting to 40 bytes leaves
// less than the 64-byte header. An offset of all ones makes a plain sum of offset and size wrap to
// a small number, which a careless bounds check would accept. The relocation size kOutside / 24 *
// 24 is 1073741808, still a multiple of the 24-byte entry, so it is refused for its length and not
// for its shape. Some expected texts are just a part of the message.
const std::vector<DamageCase> kDamageCases = {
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
       // Section 0 is the reserved empty one, so 1 is the first real section. Its type is set
       // because a section without file contents may claim a size past the end, and then the next
       // line would damage nothing.
       sections[1].sh_type = SHT_PROGBITS;
       // Half of the 64-bit range stays below an overflow when the section's offset is added, so
       // this row tests the plain comparison with the file's size.
       sections[1].sh_size = ~uint64_t(0) / 2;
     },
     "its sections lie past the end"},
    // Loaded segments the loader cannot map or read.
    {"data_segment_without_access",
     [](std::string& bytes) { SegmentOf(bytes, PT_LOAD, 0).p_flags = 0; },
     "has a loaded segment without access flags"},
    {"code_segment_without_access",
     [](std::string& bytes) { SegmentOf(bytes, PT_LOAD, 1).p_flags = 0; },
     "has a loaded segment without access flags"},
    {"segment_larger_in_the_file",
     [](std::string& bytes) { SegmentOf(bytes, PT_LOAD, 2).p_memsz = 16; },
     "larger in the file than in memory"},
    {"segments_overlapping", [](std::string& bytes) { SegmentOf(bytes, PT_LOAD, 1).p_vaddr = 0; },
     "out of order or overlapping"},
    {"dynamic_segment_outside", MoveSegmentOutside(PT_DYNAMIC),
     "has its dynamic segment outside its loaded segments"},
    {"unwind_segment_outside", MoveSegmentOutside(PT_GNU_EH_FRAME),
     "has its unwind segment outside its loaded segments"},
    {"note_segment_outside", MoveSegmentOutside(PT_NOTE), "has its note segment outside"},
    {"dynamic_section_unclosed",
     [](std::string& bytes) {
       // The segment's size in the file bounds the walk, since the closing entry is what is being
       // removed: 496 bytes would be 31 entries of 16.
       const Elf64_Phdr& segment = SegmentOf(bytes, PT_DYNAMIC);
       auto* entries = At<Elf64_Dyn>(bytes, segment.p_offset);
       for (uint64_t i = 0; i < segment.p_filesz / sizeof(Elf64_Dyn); ++i) {
         // Linkers commonly leave several empty entries at the end, so each one found is replaced;
         // a single one left over would still close the section. DT_DEBUG is a known tag, so the
         // entries are not odd in themselves.
         if (entries[i].d_tag == DT_NULL) entries[i].d_tag = DT_DEBUG;
       }
     },
     "has a dynamic section without its closing entry"},
    // Tables of the dynamic section outside the image, or too long for their segment.
    {"symbol_table_outside", SetDynamic(DT_SYMTAB, kOutside),
     "has its dynamic symbol table outside its loaded segments"},
    {"string_table_outside", SetDynamic(DT_STRTAB, kOutside),
     "has its dynamic string table outside its loaded segments"},
    {"string_table_too_long", SetDynamic(DT_STRSZ, kOutside),
     "has its dynamic string table outside its loaded segments"},
    {"gnu_hash_outside", SetDynamic(DT_GNU_HASH, kOutside),
     "has its GNU hash table outside its loaded segments"},
    {"relocations_outside", SetDynamic(DT_RELA, kOutside),
     "has its relocations outside its loaded segments"},
    {"relocations_too_long", SetDynamic(DT_RELASZ, kOutside / 24 * 24),
     "has its relocations outside its loaded segments"},
    {"plt_relocations_outside", SetDynamic(DT_JMPREL, kOutside),
     "has its PLT relocations outside its loaded segments"},
    {"version_needs_outside", SetDynamic(DT_VERNEED, kOutside),
     "has its version needs outside its loaded segments"},
    {"symbol_versions_outside", SetDynamic(DT_VERSYM, kOutside),
     "has its symbol versions outside its loaded segments"},
    {"init_functions_outside", SetDynamic(DT_INIT_ARRAY, kOutside),
     "has its initialisation functions outside its loaded segments"},
    {"init_functions_too_long", SetDynamic(DT_INIT_ARRAYSZ, kOutside),
     "has its initialisation functions outside its loaded segments"},
    {"fini_functions_outside", SetDynamic(DT_FINI_ARRAY, kOutside),
     "has its finalisation functions outside its loaded segments"},
    {"global_offset_table_outside", SetDynamic(DT_PLTGOT, kOutside),
     "has its global offset table outside its loaded segments"},
    {"init_code_in_read_only_data",
     [](std::string& bytes) {
       // The address lies inside a loaded segment, so a check of the range alone would accept it;
       // the refusal rests on that segment not being executable. The row counts on the third
       // loaded segment being read-only data.
       DynamicEntry(bytes, DT_INIT).d_un.d_ptr = SegmentOf(bytes, PT_LOAD, 2).p_vaddr;
     },
     "has its initialisation code outside its loaded segments"},
    {"fini_code_outside", SetDynamic(DT_FINI, kOutside), "has its finalisation code outside"},
    // Entry sizes the loader asserts, and names past the string table.
    {"relocation_entry_size", SetDynamic(DT_RELAENT, 16),
     "gives its relocation size as 16 bytes, which is not 24"},
    {"symbol_entry_size", SetDynamic(DT_SYMENT, 16),
     "gives its symbol size as 16 bytes, which is not 24"},
    {"plt_relocations_size", SetDynamic(DT_PLTRELSZ, 25),
     "gives its PLT relocation table size as 25 bytes, which is not a multiple of 24"},
    {"plt_relocations_of_rel_kind", SetDynamic(DT_PLTREL, DT_REL),
     "has PLT relocations of a kind x86-64 does not use"},
    {"needed_name_past_the_strings", SetDynamic(DT_NEEDED, kOutside),
     "has a dynamic entry naming past its string table"},
    // The hash table and the symbols it counts.
    {"gnu_hash_bloom_not_a_power_of_two",
     [](std::string& bytes) { DynamicTable<uint32_t>(bytes, DT_GNU_HASH)[2] = 3; },
     "has a GNU hash table of the wrong shape"},
    {"gnu_hash_without_buckets",
     [](std::string& bytes) { DynamicTable<uint32_t>(bytes, DT_GNU_HASH)[0] = 0; },
     "has a GNU hash table of the wrong shape"},
    {"gnu_hash_bloom_past_the_table",
     [](std::string& bytes) { DynamicTable<uint32_t>(bytes, DT_GNU_HASH)[2] = 1u << 28; },
     "has a hash table that reaches past its end"},
    {"gnu_hash_chain_past_the_table",
     [](std::string& bytes) {
       uint32_t* header = DynamicTable<uint32_t>(bytes, DT_GNU_HASH);
       // The table starts with four 32-bit words: bucket count, first hashed symbol, bloom size
       // and bloom shift. The bloom words are 64 bits, two steps of this pointer, so with a bloom
       // size of 1 the first bucket is word 6. A bucket holds the symbol where its chain starts,
       // and this one is far past the table.
       header[4 + header[2] * 2] = 0x7fffffff;  // the first bucket
     },
     "has a hash table that reaches past its end"},
    {"symbol_table_overwritten",
     [](std::string& bytes) {
       // The range is taken from the section table because the dynamic section gives the symbol
       // table's address but not its size.
       const Elf64_Shdr& section = SectionNamed(bytes, ".dynsym");
       // Bytes of 0xff turn each name offset into 0xffffffff, which lies past the string table.
       std::memset(bytes.data() + section.sh_offset, 0xff, section.sh_size);
     },
     "has a symbol named past its string table"},
    {"symbol_named_past_the_strings",
     [](std::string& bytes) {
       // The first offset past the end: in a string table of 1000 bytes names may start at 0 to
       // 999, and this one starts at 1000. It tells a check with < from one with <=.
       FirstFunction(bytes).st_name = uint32_t(DynamicEntry(bytes, DT_STRSZ).d_un.d_val);
     },
     "has a symbol named past its string table"},
    {"function_outside_the_code", [](std::string& bytes) { FirstFunction(bytes).st_value = 8; },
     "has a function symbol outside its code"},
    // Versions.
    {"version_needed_from_a_library_not_loaded",
     [](std::string& bytes) {
       auto* need = DynamicTable<Elf64_Verneed>(bytes, DT_VERNEED);
       // The library's name is replaced by the name of one of its versions. That is a valid offset
       // into the string table, so the bounds check passes and the refusal comes from no DT_NEEDED
       // entry having that name. The auxiliary record lies vn_aux bytes after this one, hence the
       // cast to char*.
       need->vn_file =
           reinterpret_cast<Elf64_Vernaux*>(reinterpret_cast<char*>(need) + need->vn_aux)->vna_name;
     },
     "needs versions of a library it does not load"},
    {"version_needs_chained_outside",
     [](std::string& bytes) { DynamicTable<Elf64_Verneed>(bytes, DT_VERNEED)->vn_next = 1u << 30; },
     "has version records outside its loaded segments"},
    {"version_needs_of_another_kind",
     [](std::string& bytes) { DynamicTable<Elf64_Verneed>(bytes, DT_VERNEED)->vn_version = 2; },
     "has version needs of an unknown kind"},
    {"symbol_of_a_missing_version",
     [](std::string& bytes) { DynamicTable<Elf64_Half>(bytes, DT_VERSYM)[1] = 0x7ff0; },
     "has a symbol of a version it does not have"},
    // Relocations.
    {"relocation_writing_outside",
     [](std::string& bytes) { DynamicTable<Elf64_Rela>(bytes, DT_RELA)->r_offset = kOutside; },
     "has a relocation that writes outside its writable segments"},
    {"relocation_writing_into_code",
     [](std::string& bytes) {
       // The code segment is loaded but not writable, so this passes a check of the range and
       // fails the one for write access. It counts on the code being the second loaded segment.
       DynamicTable<Elf64_Rela>(bytes, DT_RELA)->r_offset = SegmentOf(bytes, PT_LOAD, 1).p_vaddr;
     },
     "has a relocation that writes outside its writable segments"},
    {"relocation_of_a_missing_symbol",
     [](std::string& bytes) {
       // The upper 32 bits of r_info are the symbol index and the lower 32 the kind. The kind
       // stays the usual one for a PLT slot, so the index 0xffffff, about 16.7 million, is all
       // that is wrong.
       DynamicTable<Elf64_Rela>(bytes, DT_JMPREL)->r_info =
           ELF64_R_INFO(0xffffff, R_X86_64_JUMP_SLOT);
     },
     "has a relocation of a symbol it does not have"},
    {"init_function_in_data", [](std::string& bytes) { InitArrayRelocation(bytes).r_addend = 8; },
     "has a start or end function outside its code"},
    {"init_function_not_relocated",
     [](std::string& bytes) { InitArrayRelocation(bytes).r_info = ELF64_R_INFO(0, R_X86_64_NONE); },
     "has a start or end function outside its code"},
    {"indirect_function_in_data",
     [](std::string& bytes) {
       // The relocation is looked up once and then changed through the reference. Its target
       // address stays, so it still fills the first slot of the initialisation array.
       Elf64_Rela& relocation = InitArrayRelocation(bytes);
       // For this kind the addend is the address of a function that the loader calls to get the
       // slot's value, so it has to lie in code just as an initialisation function does.
       relocation.r_info = ELF64_R_INFO(0, R_X86_64_IRELATIVE);
       relocation.r_addend = 8;
     },
     "has an indirect function outside its code"},
};

// A file that cannot be opened is reported as a problem text like the others. The text names no
// file, so the caller has to say which one it is about.
TEST(LibraryFileCheckFile, AMissingFileCannotBeRead) {
  EXPECT_EQ(ferrule_host::LibraryFileProblem("/no/such/libferrule.so"), "cannot be read");
}

}  // namespace

namespace damaged_library {

const std::vector<DamageCase>& DamageCases() {
  return kDamageCases;
}

}  // namespace damaged_library
