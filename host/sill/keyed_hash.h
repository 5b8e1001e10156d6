// KeyedHash: SipHash-c-d (Aumasson and Bernstein), a hash keyed by 128 secret bits, so that
// whoever does not know the key cannot choose inputs that collide. The key of the process is
// drawn from the operating system's random generator on first use.
// [thread-safe] Pure functions of their inputs.
#pragma once

#include <cstdint>
#include <string_view>

namespace sill_detail {

struct HashKey {
  uint64_t k0 = 0;
  uint64_t k1 = 0;
};

// SipHash with `compressionRounds` rounds per 8 bytes of `data` and `finalRounds` at the end.
uint64_t SipHash(const HashKey& key, std::string_view data, int compressionRounds, int finalRounds);

// SipHash-1-3: the variant hash tables use, fast on the short names they hold.
uint64_t KeyedHash(const HashKey& key, std::string_view data);

// The random key of this process, the same for every call.
const HashKey& ProcessHashKey();

}  // namespace sill_detail
