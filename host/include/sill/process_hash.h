// sill::ProcessHash: the keyed hash of sill's record index for hosts' own tables. It is keyed
// by a random key drawn once per process, so that whoever chooses the names cannot make them
// collide: a table hashed with it stays fast on names from a file.
// [thread-safe] A pure function of its bytes and the process's key.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sill/sill_api.h"

namespace sill {

// The hash of the `length` bytes at `bytes` (null only when `length` is 0). The same bytes
// give the same hash within one process; another process draws another key.
SILL_API uint64_t ProcessHash(const char* bytes, size_t length);

}  // namespace sill
