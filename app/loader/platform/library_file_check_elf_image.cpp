/*
 * Finds which loaded segment holds an address, and checks that the segments are laid out so that
 * the search for it works. The constructor copies the PT_LOAD headers in their given order, and
 * LoadAt searches that copy on behalf of Loads and FileSegmentHolding. The search needs ascending,
 * separate segments, which ElfSegmentLayoutProblem establishes, so that check belongs before any
 * other use of the image.
 */
#include <algorithm>
#include <cstring>
#include <iterator>

#include "loader/platform/library_file_check_elf.h"

namespace ferrule_host {

namespace {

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
  if ((load.p_flags & (PF_R | PF_W | PF_X)) == 0)
    return "has a loaded segment without access flags";
  if (load.p_filesz > load.p_memsz) return "has a loaded segment larger in the file than in memory";
  // Comparing with the room above p_vaddr avoids a sum that could wrap: at 0xfffffffffffff000 the
  // room is 0xfff, so a p_memsz of 0x1000 is refused. The next check can then add up the previous
  // segment's end exactly.
  if (load.p_memsz > ~uint64_t(0) - load.p_vaddr)
    return "has a loaded segment past the end of memory";
  if (previous != nullptr && load.p_vaddr < previous->p_vaddr + previous->p_memsz) {
    return "has loaded segments out of order or overlapping";
  }
  return "";
}

}  // namespace

ElfImage::ElfImage(LibraryFileReader& file, std::vector<Elf64_Phdr> segments)
    : file_(file), segments_(std::move(segments)) {
  std::copy_if(segments_.begin(), segments_.end(), std::back_inserter(loads_),
               [](const Elf64_Phdr& segment) { return segment.p_type == PT_LOAD; });
}

// A binary search, so that a check of every symbol or relocation stays fast whatever the
// number of segments.
const Elf64_Phdr* ElfImage::LoadAt(uint64_t address) const {
  const auto after = std::upper_bound(
      loads_.begin(), loads_.end(), address,
      [](uint64_t value, const Elf64_Phdr& segment) { return value < segment.p_vaddr; });
  // The segment before the first one that starts above the address. With starts 0x1000 and 0x3000,
  // 0x2fff gives the first segment and 0xfff gives null. The address may still lie past the
  // segment's end, which callers test themselves.
  return after == loads_.begin() ? nullptr : &*(after - 1);
}

bool ElfImage::Loads(uint64_t address, uint64_t size, uint32_t flags) const {
  const Elf64_Phdr* segment = LoadAt(address);
  return segment != nullptr && (segment->p_flags & flags) == flags &&
         RangeInside(address, size, segment->p_vaddr, segment->p_memsz);
}

const Elf64_Phdr* ElfImage::FileSegmentHolding(uint64_t address, uint64_t count,
                                               uint64_t entrySize) const {
  const Elf64_Phdr* segment = LoadAt(address);
  if (segment == nullptr || (segment->p_flags & PF_R) == 0) return nullptr;
  const uint64_t offset = address - segment->p_vaddr;
  // Only p_filesz bytes come from the file, so the rest of p_memsz does not count here. Dividing
  // avoids an overflow of count * entrySize: 0x100 file bytes at offset 0x40 leave 192, room for 8
  // entries of 24 bytes.
  return offset <= segment->p_filesz && count <= (segment->p_filesz - offset) / entrySize ? segment
                                                                                          : nullptr;
}

// An absent tag and a tag of value 0 both give 0; Has tells them apart.
uint64_t ElfDynamic::Value(int64_t tag) const {
  const auto found = values.find(tag);
  return found == values.end() ? 0 : found->second;
}

bool ElfStrings::HoldsName(uint64_t offset) const {
  // The offset test comes first because the remaining length would otherwise wrap.
  return offset < bytes.size() &&
         std::memchr(bytes.data() + offset, '\0', bytes.size() - offset) != nullptr;
}

std::string ElfSegmentLayoutProblem(const ElfImage& image) {
  const Elf64_Phdr* previous = nullptr;
  for (const Elf64_Phdr& segment : image.LoadSegments()) {
    if (std::string problem = LoadProblem(segment, previous); !problem.empty()) return problem;
    previous = &segment;
  }
  if (previous == nullptr) return "has no loaded segment";
  for (const Elf64_Phdr& segment : image.Segments()) {
    for (const MappedSegment& mapped : kMappedSegments) {
      // Flags of 0 ask for no particular access, so any loaded segment will do. Empty segments are
      // skipped, as they have no bytes to hold.
      if (segment.p_type == mapped.type && segment.p_memsz != 0 &&
          !image.Loads(segment.p_vaddr, segment.p_memsz, 0)) {
        return std::string("has its ") + mapped.name + " outside its loaded segments";
      }
    }
  }
  return "";
}

}  // namespace ferrule_host
