// The runtime support of crt/ (new and its handler, random_device, ...) and the pieces of sill that
// this build replaces (ParseFloat on strtof, ReadFileBytes on Win32 calls), in a program of the
// Microsoft-ABI build under Wine. Threads are Win32 threads: std::thread's compiled parts are not
// in crt/.
#include <windows.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory_resource>
#include <mutex>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_set>

#include "check.h"
#include "sill/value_text.h"
#include "sill/zrecord.h"
#include "sill/zxml.h"

namespace {

// Runs `body` on `count` Win32 threads at once and waits for them all.
template <typename Body>
void RunOnThreads(int count, Body body) {
  // Room for 16 handles, so `count` must lie between 1 and 16.
  HANDLE threads[16];
  // A lambda without captures converts to the plain function pointer CreateThread takes; the body
  // travels as the thread's argument. All threads share the one `body` in this frame, which the
  // wait below keeps alive until they have ended.
  auto start = [](void* argument) -> DWORD {
    (*static_cast<Body*>(argument))();
    return 0;
  };
  for (int i = 0; i < count; ++i) {
    threads[i] = CreateThread(nullptr, 0, start, &body, 0, nullptr);
  }
  WaitForMultipleObjects(static_cast<DWORD>(count), threads, TRUE, INFINITE);
  for (int i = 0; i < count; ++i) CloseHandle(threads[i]);
}

struct Base {
  // The virtual destructor makes Base polymorphic. Without it typeid of a Base reference would
  // answer Base, and dynamic_cast down to Derived would not compile.
  virtual ~Base() = default;
};
struct Derived : Base {};

void CheckExceptions() {
  try {
    throw std::runtime_error("boom");
  } catch (const std::exception& caught) {
    CHECK(std::strcmp(caught.what(), "boom") == 0);
    const std::runtime_error copy(static_cast<const std::runtime_error&>(caught));
    // Comparing the pointers, not the text, is what shows the sharing.
    CHECK(copy.what() == caught.what());  // copies share one message
  }
  bool out_of_range = false;
  try {
    (void)std::string("ab").at(5);
  } catch (const std::logic_error& caught) {
    // Caught as the base class and then cast down, so both the matching of a base handler and the
    // type information of the thrown object are exercised.
    out_of_range = dynamic_cast<const std::out_of_range*>(&caught) != nullptr;
  }
  CHECK(out_of_range);
  // Half the address range can't be allocated, so the request fails at once without using up
  // memory.
  bool bad_alloc = false;
  try {
    (void)::operator new(SIZE_MAX / 2);
  } catch (const std::bad_alloc&) {
    bad_alloc = true;
  }
  CHECK(bad_alloc);
  CHECK(::operator new(SIZE_MAX / 2, std::nothrow) == nullptr);
  // 64 is above the default alignment of operator new, so this takes the aligned overload, and the
  // block must go back through the matching aligned delete.
  void* aligned = ::operator new(100, std::align_val_t(64));
  CHECK(reinterpret_cast<uintptr_t>(aligned) % 64 == 0);
  ::operator delete(aligned, std::align_val_t(64));
}

// A failed allocation calls the new-handler until it gives up (here: takes itself away, so
// that the next try throws); get_new_handler answers what set_new_handler set.
int handler_calls = 0;
void GiveUpOnSecondCall() {
  // The first failure counts 1 and returns, so new tries again; the second counts 2 and removes
  // the handler; the third try finds none and throws.
  if (++handler_calls == 2) std::set_new_handler(nullptr);
}

void CheckNewHandler() {
  CHECK(std::set_new_handler(GiveUpOnSecondCall) == nullptr);
  CHECK(std::get_new_handler() == GiveUpOnSecondCall);
  for (const bool aligned : {false, true}) {
    handler_calls = 0;
    // Set again in each round because the handler removed itself in the round before; the first
    // pass tests plain new, the second the aligned form.
    std::set_new_handler(GiveUpOnSecondCall);
    bool bad_alloc = false;
    try {
      if (aligned) {
        (void)::operator new(SIZE_MAX / 2, std::align_val_t(64));
      } else {
        (void)::operator new(SIZE_MAX / 2);
      }
    } catch (const std::bad_alloc&) {
      bad_alloc = true;
    }
    CHECK(bad_alloc);
    CHECK(handler_calls == 2);
    CHECK(std::get_new_handler() == nullptr);
  }
}

// random_device draws the system's random numbers: eight 32-bit draws are not all one value
// (a chance of 2^-224), and a token other than libc++'s own is refused.
void CheckRandomDevice() {
  std::random_device random;
  const unsigned first = random();
  bool differs = false;
  // The short circuit stops drawing at the first value that differs, so all seven further draws
  // happen only while they equal the first.
  for (int i = 0; i < 7; ++i) differs = differs || random() != first;
  CHECK(differs);
  bool refused = false;
  try {
    std::random_device other("/dev/no-such-device");
  } catch (const std::exception&) {
    refused = true;
  }
  CHECK(refused);
}

void CheckTypeInfo() {
  Derived derived;
  const Base& base = derived;
  CHECK(typeid(base) == typeid(Derived));
  CHECK(typeid(base) != typeid(Base));
  CHECK(typeid(base).hash_code() == typeid(Derived).hash_code());
  // The exact text of name() is up to the implementation, so only the class name within it is
  // looked for.
  CHECK(std::strstr(typeid(Derived).name(), "Derived") != nullptr);
  CHECK(dynamic_cast<const Derived*>(&base) == &derived);
}

std::atomic<int> made_statics{0};
std::atomic<int> throwing_attempts{0};

struct SlowToMake {
  SlowToMake() {
    // Keeps the constructor running long enough for the other threads to reach the static while it
    // is still being made.
    Sleep(20);
    ++made_statics;
  }
};

struct ThrowsFirstTime {
  ThrowsFirstTime() {
    // The old value is compared: the first attempt sees 0 and throws, the second sees 1 and
    // completes.
    if (throwing_attempts++ == 0) throw std::runtime_error("first");
  }
};

const SlowToMake& SharedStatic() {
  static const SlowToMake instance;
  return instance;
}

// False when the constructor threw, true once the static exists. A static whose constructor throws
// counts as not made, so the next call tries again.
bool MakeThrowingStatic() {
  try {
    static ThrowsFirstTime instance;
    (void)instance;
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

// Works once per process: the statics stay made, so a second run would find MakeThrowingStatic
// succeeding at once.
void CheckThreadSafeStatics() {
  // Eight threads race to make one static: one makes it, all get the same one.
  std::atomic<const SlowToMake*> seen[8] = {};
  std::atomic<int> next{0};
  // The atomic increment gives each thread its own slot, 0 to 7, so no two write the same element.
  RunOnThreads(8, [&] { seen[next++] = &SharedStatic(); });
  CHECK(made_statics == 1);
  for (const auto& address : seen) CHECK(address == &SharedStatic());
  CHECK(!MakeThrowingStatic());  // the guard is given back...
  CHECK(MakeThrowingStatic());   // ...and the next call makes it
  CHECK(MakeThrowingStatic());
  // The third call found the static made and ran no constructor.
  CHECK(throwing_attempts == 2);
}

std::atomic<int> thread_values_destroyed{0};

struct ThreadValue {
  int value = 7;
  ~ThreadValue() { ++thread_values_destroyed; }
};
thread_local ThreadValue t_value;

// Every thread has its copy from its start, so every ending thread destroys one.
void CheckThreadLocals() {
  // Threads of earlier checks may have added to the counter already, so only the difference is
  // compared.
  const int destroyed_before = thread_values_destroyed;
  std::atomic<int> initialised{0};
  RunOnThreads(3, [&] {
    if (t_value.value == 7) ++initialised;
    // Were the variable shared, this 8 would show up in another thread's test or in the main
    // thread's check at the end.
    t_value.value = 8;
  });
  CHECK(initialised == 3);
  CHECK(thread_values_destroyed - destroyed_before == 3);
  CHECK(t_value.value == 7);  // the main thread's own copy
}

// Two threads take strict turns. Joining raises `turn` to 2, then each adds 1 in each of its 50
// rounds, which gives 2 + 100 = 102.
void CheckMutexAndConditionVariable() {
  std::mutex mutex;
  std::condition_variable changed;
  int turn = 0;
  RunOnThreads(2, [&] {
    std::unique_lock<std::mutex> hold(mutex);
    const int mine = turn++;  // 0 for one thread, 1 for the other
    // The first thread to join may already be waiting with `turn` at 1. The second makes it 2 and
    // then waits itself, so without this call nobody would wake the first.
    changed.notify_all();
    for (int round = 0; round < 50; ++round) {
      // The wait gives up the mutex while it sleeps, which lets the other thread join or take its
      // turn, and holds it again when the test is made.
      changed.wait(hold, [&] { return turn % 2 == mine; });
      ++turn;
      changed.notify_all();
    }
  });
  CHECK(turn == 102);
  // Succeeds only if both threads have released the mutex.
  CHECK(mutex.try_lock());
  mutex.unlock();
}

void CheckToCharsFloat() {
  // What libstdc++ writes for each (the text form of records depends on it).
  static const struct {
    // The shorter of the fixed and the scientific form is written, and the fixed one on a tie:
    // 0.0001 has six characters against five for 1e-04, while 0.001 and 1e-03 both have five.
    float value;
    const char* text;
  } kCases[] = {
      {15.0f, "15"},
      {29.97f, "29.97"},
      {0.5f, "0.5"},
      {1e30f, "1e+30"},
      {1e-7f, "1e-07"},
      {123456792.0f, "123456792"},
      {100.0f, "100"},
      {1e10f, "1e+10"},
      {0.0001f, "1e-04"},
      {0.001f, "0.001"},
      {1234.5f, "1234.5"},
      {3.40282347e+38f, "3.4028235e+38"},
      {1.17549435e-38f, "1.1754944e-38"},
      {1.40129846e-45f, "1e-45"},
      {16777216.0f, "16777216"},
      {0.1f, "0.1"},
      {1e21f, "1e+21"},
      {9999999.0f, "9999999"},
      {5e-5f, "5e-05"},
      {-2.5f, "-2.5"},
      {-0.0f, "-0"},
      {INFINITY, "inf"},
      {-NAN, "-nan"},
  };
  for (const auto& c : kCases) {
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, c.value);
    // to_chars writes no terminating zero, so the text is bounded by the returned pointer.
    CHECK(result.ec == std::errc() &&
          std::string_view(text, static_cast<size_t>(result.ptr - text)) == c.text);
  }
  char few[3];
  // "1234.5" needs six characters and the buffer has three.
  CHECK(std::to_chars(few, few + sizeof few, 1234.5f).ec == std::errc::value_too_large);
}

void CheckMonotonicBuffer() {
  // The requests below add up to 1 + 2 + ... + 100 = 5050 bytes, so the resource soon has to go
  // beyond these 64 and fetch more memory.
  alignas(16) unsigned char first[64];
  std::pmr::monotonic_buffer_resource memory(first, sizeof first);
  unsigned char* taken[100];
  for (int i = 0; i < 100; ++i) {
    const size_t size = static_cast<size_t>(i + 1);
    // Cycles through 1, 2, 4, 8 and 16, so odd sizes are followed by stricter alignments and
    // padding is needed.
    const size_t alignment = size_t(1) << (i % 5);
    taken[i] = static_cast<unsigned char*>(memory.allocate(size, alignment));
    CHECK(reinterpret_cast<uintptr_t>(taken[i]) % alignment == 0);
    // Each block is filled with its own index and read back only after all are taken, so an
    // overlap with a later block would show.
    std::memset(taken[i], i, size);
  }
  CHECK(taken[0] >= first && taken[0] < first + sizeof first);
  bool intact = true;
  for (int i = 0; i < 100; ++i) {
    for (int j = 0; j <= i; ++j) intact = intact && taken[i][j] == i;
  }
  CHECK(intact);

  // The set's nodes and bucket arrays come from the resource; the strings are plain std::string
  // and don't use it for their own text. Declared after `memory`, the set is destroyed before it.
  std::pmr::unordered_set<std::string> names(&memory);
  for (int i = 0; i < 1000; ++i) {
    char name[8];
    // Builds the string from a pair of pointers, start and end, since the digits aren't
    // terminated.
    names.emplace(name, std::to_chars(name, name + sizeof name, i).ptr);
  }
  CHECK(names.size() == 1000 && names.count("999") == 1 && names.count("1000") == 0);
}

void CheckNextPrime() {
  // Each pair is an input and the smallest prime not below it: 98 gives 101, and 97, itself prime,
  // stays. Zero stays zero.
  static const size_t kCases[][2] = {{0, 0},   {1, 2},   {2, 2},    {3, 3},      {4, 5},
                                     {24, 29}, {97, 97}, {98, 101}, {1000, 1009}};
  for (const auto& c : kCases) CHECK(std::__next_prime(c[0]) == c[1]);
}

void CheckParseFloat() {
  // What from_chars answers with libstdc++ (the native build).
  static const struct {
    // strtof alone would skip a leading space, take a plus sign or hexadecimal, and stop quietly
    // at trailing text; the rejected rows hold ParseFloat to the stricter rule. Well-formed
    // numbers beyond float's range, such as 1e40 and 1e-50, are rejected too.
    const char* text;
    bool accepted;
    float value;
  } kCases[] = {
      {"1.5", true, 1.5f},
      {"-0", true, -0.0f},
      {"1e3", true, 1000.0f},
      {".5", true, 0.5f},
      {"5.", true, 5.0f},
      {"-inf", true, -INFINITY},
      {"infinity", true, INFINITY},
      {"1e-45", true, 1.40129846e-45f},
      {"3.4028235e38", true, 3.40282347e+38f},
      {"1e-50", false, 0},
      {"1e40", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"+1", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"0x10", false, 0},
      {"-0x1", false, 0},
      {"abc", false, 0},
      {"1.5x", false, 0},
      {"--1", false, 0},
      {"1e", false, 0},
      {"e5", false, 0},
      {"1,5", false, 0},
  };
  for (const auto& c : kCases) {
    // A marker value: rejected text must leave it untouched.
    float value = -7.0f;
    const bool accepted = sill::ParseFloat(c.text, &value);
    CHECK(accepted == c.accepted);
    // The sign bit is compared separately because -0 and 0 are equal.
    CHECK(accepted ? (value == c.value && std::signbit(value) == std::signbit(c.value))
                   : value == -7.0f);
  }
  // Outside the table because a NaN never equals itself.
  float nan = 0;
  CHECK(sill::ParseFloat("nan", &nan) && std::isnan(nan));
}

// A file of `size` bytes, `text` at its start, in the temporary folder; its path.
std::string WriteTemporaryFile(const char* name, const char* text, DWORD size) {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  // GetTempPathA's answer ends in a backslash, so the name is joined on directly.
  const std::string path = std::string(folder) + name;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  std::string bytes(size, ' ');
  // Replaces as many bytes as it inserts, so the length stays `size` as long as the text fits; the
  // rest remains spaces.
  bytes.replace(0, std::strlen(text), text);
  DWORD written = 0;
  WriteFile(file, bytes.data(), size, &written, nullptr);
  CloseHandle(file);
  return path;
}

void CheckReadFile() {
  // The element takes 14 of the 20 bytes, so the parser must also accept six trailing spaces.
  const std::string short_file =
      WriteTemporaryFile("ferrule_runtime_small.xml", "<movie a=\"1\"/>", 20);
  zRecord record;
  CHECK(zXML::ParseFile(1, record, short_file.c_str()) == zXML::kOk);
  CHECK(std::strcmp(record.Tag(), "movie") == 0);
  // One byte over the limit, with a well-formed element at the start, so it is the size that gets
  // it refused.
  const std::string large = WriteTemporaryFile("ferrule_runtime_large.xml", "<movie/>",
                                               static_cast<DWORD>(zXML::kMaxBytes + 1));
  CHECK(zXML::ParseFile(1, record, large.c_str()) == zXML::kTooLarge);
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  // A folder's path: it exists but can't be read as a file.
  CHECK(zXML::ParseFile(1, record, folder) == zXML::kCannotRead);
  CHECK(zXML::ParseFile(1, record, (std::string(folder) + "no such file.xml").c_str()) ==
        zXML::kCannotRead);
  CHECK(zXML::ParseFile(1, record, "\xff\xfe.xml") == zXML::kCannotRead);  // not UTF-8
  DeleteFileA(short_file.c_str());
  DeleteFileA(large.c_str());
}

}  // namespace

// to_string of every integer type against printf's text, at the ends of each range.
void CheckToString() {
  CHECK(std::to_string(0) == "0");
  // The parentheses around min and max keep the macros of those names in windows.h from expanding.
  CHECK(std::to_string((std::numeric_limits<int>::min)()) == "-2147483648");
  CHECK(std::to_string(-7L) == "-7");
  CHECK(std::to_string((std::numeric_limits<long long>::min)()) == "-9223372036854775808");
  CHECK(std::to_string((std::numeric_limits<unsigned>::max)()) == "4294967295");
  // The same limit as for unsigned, because long has 32 bits on Windows.
  CHECK(std::to_string((std::numeric_limits<unsigned long>::max)()) == "4294967295");
  CHECK(std::to_string((std::numeric_limits<unsigned long long>::max)()) == "18446744073709551615");
  CHECK("status " + std::string("12") == "status 12");
}

void CheckBadFunctionCall() {
  bool thrown = false;
  try {
    std::function<void()> empty;
    empty();
  } catch (const std::bad_function_call& caught) {
    thrown = dynamic_cast<const std::exception*>(&caught) != nullptr;
  }
  CHECK(thrown);
}

// The exit status is the number of failed checks, so 0 means success.
int main() {
  CheckExceptions();
  CheckNewHandler();
  CheckRandomDevice();
  CheckTypeInfo();
  CheckThreadSafeStatics();
  CheckThreadLocals();
  CheckMutexAndConditionVariable();
  CheckToCharsFloat();
  CheckMonotonicBuffer();
  CheckNextPrime();
  CheckParseFloat();
  CheckReadFile();
  CheckToString();
  CheckBadFunctionCall();
  return check_failures;
}
