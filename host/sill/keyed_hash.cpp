// rand_s, the Windows C runtime's draw from the system's generator, is declared only with this.
#if defined(_WIN32)
#define _CRT_RAND_S
#endif

#include "keyed_hash.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#if !defined(_WIN32)
#include <sys/random.h>

#include <cerrno>
#endif

namespace sill_detail {

namespace {

uint64_t RotateLeft(uint64_t value, int bits) {
  return (value << bits) | (value >> (64 - bits));
}

struct SipState {
  uint64_t v0, v1, v2, v3;

  void Round() {
    v0 += v1;
    v1 = RotateLeft(v1, 13) ^ v0;
    v0 = RotateLeft(v0, 32);
    v2 += v3;
    v3 = RotateLeft(v3, 16) ^ v2;
    v0 += v3;
    v3 = RotateLeft(v3, 21) ^ v0;
    v2 += v1;
    v1 = RotateLeft(v1, 17) ^ v2;
    v2 = RotateLeft(v2, 32);
  }

  void Absorb(uint64_t word, int rounds) {
    v3 ^= word;
    for (int i = 0; i < rounds; ++i) Round();
    v0 ^= word;
  }
};

// Up to eight bytes as a little-endian word, whatever the machine's byte order.
uint64_t LittleEndianWord(const char* bytes, size_t count) {
  uint64_t word = 0;
  for (size_t i = 0; i < count; ++i) {
    word |= uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
  }
  return word;
}

// Eight bytes as a little-endian word: one load on a little-endian machine.
uint64_t WholeLittleEndianWord(const char* bytes) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
#else
  return LittleEndianWord(bytes, 8);
#endif
}

// 32 bits from the operating system's random generator. Should it fail, a clock reading and
// a stack address: a key nobody chose, if one that is easier to guess.
uint32_t SystemRandomWord() {
#if defined(_WIN32)
  unsigned int drawn = 0;
  if (rand_s(&drawn) == 0) return drawn;
#else
  uint32_t word = 0;
  ssize_t drawn;
  do {
    drawn = getrandom(&word, sizeof word, 0);
  } while (drawn < 0 && errno == EINTR);
  if (drawn == static_cast<ssize_t>(sizeof word)) return word;
#endif
  const uint64_t mixed = uint64_t(std::time(nullptr)) ^ reinterpret_cast<uintptr_t>(&drawn);
  return static_cast<uint32_t>(mixed ^ (mixed >> 32));
}

HashKey RandomKey() {
  const auto draw64 = [] { return (uint64_t(SystemRandomWord()) << 32) | SystemRandomWord(); };
  HashKey key;
  key.k0 = draw64();
  key.k1 = draw64();
  return key;
}

// Inline, so that each caller's round counts are constants and its loops unrolled.
inline uint64_t SipHashRounds(const HashKey& key, std::string_view data, int compressionRounds,
                              int finalRounds) {
  SipState state{key.k0 ^ 0x736f6d6570736575u, key.k1 ^ 0x646f72616e646f6du,
                 key.k0 ^ 0x6c7967656e657261u, key.k1 ^ 0x7465646279746573u};
  const size_t whole = data.size() - data.size() % 8;
  for (size_t at = 0; at < whole; at += 8) {
    state.Absorb(WholeLittleEndianWord(data.data() + at), compressionRounds);
  }
  const uint64_t last =
      LittleEndianWord(data.data() + whole, data.size() - whole) | (uint64_t(data.size()) << 56);
  state.Absorb(last, compressionRounds);
  state.v2 ^= 0xff;
  for (int i = 0; i < finalRounds; ++i) state.Round();
  return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

}  // namespace

uint64_t SipHash(const HashKey& key, std::string_view data, int compressionRounds,
                 int finalRounds) {
  return SipHashRounds(key, data, compressionRounds, finalRounds);
}

uint64_t KeyedHash(const HashKey& key, std::string_view data) {
  return SipHashRounds(key, data, 1, 3);
}

const HashKey& ProcessHashKey() {
  static const HashKey key = RandomKey();
  return key;
}

}  // namespace sill_detail
