#include <algorithm>
#include <cstring>

#include "loader/platform/library_file_check_elf.h"

namespace ferrule_host {

namespace {

// [address, address + size) lies in [start, start + length), without overflow.
bool Inside(uint64_t address, uint64_t size, uint64_t start, uint64_t length) {
  return address >= start && address - start <= length && size <= length - (address - start);
}

// The segments other than PT_LOAD that the loader reads or changes where they are mapped.
struct MappedSegment {
  uint32_t type;
  const char* name;
};

const MappedSegment kMappedSegments[] = {
    {PT_DYNAMIC, "dynamic segment"},
    {PT_PHDR, "program header segment"},
    {PT_TLS, "thread-local segment"},
    {PT_NOTE, "note segment"},
    {PT_GNU_EH_FRAME, "unwind segment"},
    {PT_GNU_PROPERTY, "property segment"},
    {PT_GNU_RELRO, "read-only-after-relocation segment"},
};

std::string LoadProblem(const Elf64_Phdr& load, const Elf64_Phdr* previous) {
  if ((load.p_flags & (PF_R | PF_W | PF_X)) == 0) return "has a loaded segment without access";
  if (load.p_filesz > load.p_memsz) return "has a loaded segment larger in the file than in memory";
  if (load.p_memsz > ~uint64_t(0) - load.p_vaddr)
    return "has a loaded segment past the end of memory";
  if (previous != nullptr && load.p_vaddr < previous->p_vaddr + previous->p_memsz) {
    return "has loaded segments out of order or overlapping";
  }
  return "";
}

}  // namespace

bool ElfImage::Loads(uint64_t address, uint64_t size, uint32_t flags) const {
  return std::any_of(segments_.begin(), segments_.end(), [&](const Elf64_Phdr& segment) {
    return segment.p_type == PT_LOAD && (segment.p_flags & flags) == flags &&
           Inside(address, size, segment.p_vaddr, segment.p_memsz);
  });
}

const Elf64_Phdr* ElfImage::FileSegmentHolding(uint64_t address, uint64_t count,
                                               uint64_t entrySize) const {
  for (const Elf64_Phdr& segment : segments_) {
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_R) == 0) continue;
    if (address < segment.p_vaddr || address - segment.p_vaddr > segment.p_filesz) continue;
    if (count <= (segment.p_filesz - (address - segment.p_vaddr)) / entrySize) return &segment;
  }
  return nullptr;
}

uint64_t ElfDynamic::Value(int64_t tag) const {
  const auto found = values.find(tag);
  return found == values.end() ? 0 : found->second;
}

bool ElfStrings::HoldsName(uint64_t offset) const {
  return offset < bytes.size() &&
         std::memchr(bytes.data() + offset, '\0', bytes.size() - offset) != nullptr;
}

std::string ElfSegmentLayoutProblem(const ElfImage& image) {
  const Elf64_Phdr* previous = nullptr;
  for (const Elf64_Phdr& segment : image.Segments()) {
    if (segment.p_type != PT_LOAD) continue;
    if (std::string problem = LoadProblem(segment, previous); !problem.empty()) return problem;
    previous = &segment;
  }
  if (previous == nullptr) return "has no loaded segment";
  for (const Elf64_Phdr& segment : image.Segments()) {
    for (const MappedSegment& mapped : kMappedSegments) {
      if (segment.p_type == mapped.type && segment.p_memsz != 0 &&
          !image.Loads(segment.p_vaddr, segment.p_memsz, 0)) {
        return std::string("has its ") + mapped.name + " outside its loaded segments";
      }
    }
  }
  return "";
}

}  // namespace ferrule_host
