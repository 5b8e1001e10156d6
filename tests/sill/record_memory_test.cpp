// What a parsed record tree keeps on the heap, beside what the XML parser's own document
// keeps for the same text: per element, and per attribute; and what the per-thread cache of
// record blocks keeps and gives back. Bytes and allocations are counted (every operator new
// of the process, with the size it asked for), never timed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <pugixml.hpp>
#include <string>
#include <thread>
#include <vector>

#include "record_pool.h"
#include "sill/zrecord.h"
#include "sill/zxml.h"

namespace {

// Bytes allocated and not yet freed, through operator new and through pugixml, and how many
// allocations there were.
std::atomic<size_t> g_live{0};
std::atomic<size_t> g_allocations{0};

// Each block carries its size in front, so that a free knows what it gives back.
constexpr size_t kHeader = alignof(std::max_align_t);

void* CountedAllocate(size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(block) = size;
  g_live += size;
  ++g_allocations;
  return block + kHeader;
}

void CountedFree(void* pointer) {
  if (pointer == nullptr) return;
  unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
  g_live -= *reinterpret_cast<size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(size_t size) {
  if (void* pointer = CountedAllocate(size)) return pointer;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocate(size);
}
void operator delete(void* pointer) noexcept {
  CountedFree(pointer);
}
void operator delete[](void* pointer) noexcept {
  CountedFree(pointer);
}
void operator delete(void* pointer, size_t) noexcept {
  CountedFree(pointer);
}
void operator delete[](void* pointer, size_t) noexcept {
  CountedFree(pointer);
}

namespace {

constexpr size_t kElements = 20000;
// The most a record, and a variable, may keep beside the parser's element and attribute.
constexpr double kMostTimesTheParser = 3.0;

// A document element holding kElements elements, each with `attributes` short attributes.
std::string Elements(size_t attributes) {
  std::string element = "<a";
  for (size_t i = 0; i < attributes; ++i) element += " k" + std::to_string(i) + "=\"\"";
  element += "/>";
  std::string text = "<m>";
  for (size_t i = 0; i < kElements; ++i) text += element;
  return text + "</m>";
}

// Bytes that the records of `text` keep while they live, per element. Parsed on a thread
// of its own, whose cache of record blocks starts empty and is given back when it ends.
double RecordBytesPerElement(const std::string& text) {
  const size_t before = g_live;
  size_t kept = 0;
  std::thread([&] {
    zRecord record;
    EXPECT_EQ(zXML::ParseText(text.data(), text.size(), record), zXML::kOk);
    kept = g_live - before;
  }).join();
  EXPECT_EQ(g_live, before);
  return double(kept) / kElements;
}

// The same for the parser's document, without the copy of the text it reads from. The
// parser's own allocations are counted only here (sill's parses use the same library).
double ParserBytesPerElement(const std::string& text) {
  const pugi::allocation_function allocate = pugi::get_memory_allocation_function();
  const pugi::deallocation_function deallocate = pugi::get_memory_deallocation_function();
  pugi::set_memory_management_functions(CountedAllocate, CountedFree);
  std::string copy = text;
  const size_t before = g_live;
  size_t kept = 0;
  {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_buffer_inplace(copy.data(), copy.size()));
    kept = g_live - before;
  }
  pugi::set_memory_management_functions(allocate, deallocate);
  EXPECT_EQ(g_live, before);
  return double(kept) / kElements;
}

struct Cost {
  double element;    // an element without attributes
  double attribute;  // each attribute of an element of several
};

template <typename BytesPerElement>
Cost CostOf(const BytesPerElement& bytesPerElement) {
  constexpr size_t kWide = 9;
  const double bare = bytesPerElement(Elements(0));
  return {bare, (bytesPerElement(Elements(kWide)) - bare) / kWide};
}

TEST(RecordMemory, ARecordAndAVariableCostAtMostThreeTimesTheParsersNodes) {
  const Cost record = CostOf(RecordBytesPerElement);
  const Cost parser = CostOf(ParserBytesPerElement);
  RecordProperty("record_bytes_per_element", std::to_string(record.element));
  RecordProperty("record_bytes_per_attribute", std::to_string(record.attribute));
  RecordProperty("parser_bytes_per_element", std::to_string(parser.element));
  RecordProperty("parser_bytes_per_attribute", std::to_string(parser.attribute));
  EXPECT_LE(record.element, kMostTimesTheParser * parser.element)
      << "parser: " << parser.element << " bytes per element";
  EXPECT_LE(record.attribute, kMostTimesTheParser * parser.attribute)
      << "parser: " << parser.attribute << " bytes per attribute";
}

// A record of another size than zRecord's, as the views derived from it are.
struct WideRecord : zRecord {
  char more[100] = {};
};

using Records = std::vector<std::unique_ptr<zRecord>>;

// `count` records, each with `variables` short variables (more than one: a block of its own).
template <typename Record>
Records Made(size_t count, int variables = 0) {
  Records records;
  records.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    records.emplace_back(new Record);
    for (int v = 0; v < variables; ++v) {
      records.back()->SetInt32(std::to_string(v).c_str(), v, kChangeSilent);
    }
  }
  return records;
}

TEST(RecordPool, DeletedRecordsAndVariablesServeTheNextOnesOfTheirSize) {
  constexpr size_t kCount = 100;
  Records records = Made<zRecord>(kCount);
  Records wide = Made<WideRecord>(kCount, 3);
  records.clear();
  wide.clear();
  const size_t before = g_allocations;
  records = Made<zRecord>(kCount);
  wide = Made<WideRecord>(kCount, 3);
  EXPECT_EQ(g_allocations, before + 2);  // the two vectors' blocks, no record or variables
}

// However many records a thread deletes, of however many sizes, it keeps at most
// sill_detail::kMostKeptBytes of their blocks in all; and as many as fit, so that a tree of
// thousands of records is built again without the allocator.
TEST(RecordPool, AThreadKeepsABoundedNumberOfBytes) {
  const size_t before = g_live;
  const size_t beyondTheBound = 2 * sill_detail::kMostKeptBytes / sizeof(zRecord);
  Made<zRecord>(beyondTheBound);
  Made<WideRecord>(beyondTheBound);
  EXPECT_LE(g_live - before, sill_detail::kMostKeptBytes);
}

TEST(RecordPool, ATreeOfThousandsOfRecordsIsBuiltAgainFromTheCache) {
  constexpr size_t kThousands = 5000;
  size_t again = 0;
  std::thread([&] {  // a thread of its own starts with an empty cache
    Made<zRecord>(kThousands, 3);
    const size_t before = g_allocations;
    Made<zRecord>(kThousands, 3);
    again = g_allocations - before;
  })
      .join();
  EXPECT_EQ(again, 1u);  // the vector's block, no record or variables
}

// Names and values too long to sit inside their strings (a GUI description has many, such as
// "config_mp4_bit_rate"), and tags, come from the cache as the records do: parsing the same
// text again on one thread asks the allocator for nothing.
TEST(RecordPool, LongNamesAndValuesOfAParseComeFromTheCache) {
  std::string text = "<description_of_a_window>";
  for (int i = 0; i < 200; ++i) {
    text += "<an_element_of_a_long_name config_mp4_bit_rate_" + std::to_string(i) +
            "=\"a value of thirty or more bytes in all\" short=\"1\"/>";
  }
  text += "</description_of_a_window>";
  size_t again = 0;
  std::thread([&] {
    zRecord record;
    ASSERT_EQ(zXML::ParseText(text.data(), text.size(), record), zXML::kOk);
    const size_t before = g_allocations;
    ASSERT_EQ(zXML::ParseText(text.data(), text.size(), record), zXML::kOk);
    again = g_allocations - before;
  }).join();
  EXPECT_EQ(again, 0u);
}

// A copy of a parsed tree takes its blocks from those that deleting another such tree left,
// whatever the length of the texts too long to sit inside their strings.
TEST(RecordPool, ACopyOfAParsedTreeTakesTheBlocksThatAParsedTreeLeft) {
  std::string text = "<window>";
  for (size_t length = zString::kInlineRoom + 1; length <= 4 * zString::kInlineRoom; ++length) {
    text += "<view value=\"" + std::string(length, 'v') + "\"/>";
  }
  text += "</window>";
  size_t copying = 0;
  std::thread([&] {
    zRecord parsed;
    ASSERT_EQ(zXML::ParseText(text.data(), text.size(), parsed), zXML::kOk);
    {
      zRecord gone;
      ASSERT_EQ(zXML::ParseText(text.data(), text.size(), gone), zXML::kOk);
    }
    const size_t before = g_allocations;
    const zRecord copy(parsed);
    copying = g_allocations - before;
  }).join();
  EXPECT_EQ(copying, 0u);
}

// Records made on one thread and deleted on another: the blocks go back to the heap when the
// threads end.
TEST(RecordPool, BlocksGoBackWhenTheThreadThatKeptThemEnds) {
  const size_t before = g_live;
  Records records;
  std::thread([&] { records = Made<WideRecord>(50); }).join();
  std::thread([&] {
    records = Records();  // the records and the vector's own block
    Made<zRecord>(50);
  }).join();
  EXPECT_EQ(g_live, before);
}

// Records that a thread-local object deletes as the thread ends, after the thread's cache
// was emptied, go to the heap instead of into the ended cache.
TEST(RecordPool, RecordsDeletedAfterTheThreadsCacheEndedGoBackToTheHeap) {
  const size_t before = g_live;
  std::thread([] {
    thread_local Records late;  // made before the cache's owner, so destroyed after it
    late = Made<zRecord>(50, 3);
    Made<zRecord>(50, 3);  // deleted at once: the cache is in use from here
  }).join();
  EXPECT_EQ(g_live, before);
}

}  // namespace
