// sill::ProcessHash: the record index's keyed hash under the process's key.
#include "sill/process_hash.h"

#include <string_view>

#include "keyed_hash.h"

namespace sill {

uint64_t ProcessHash(const char* bytes, size_t length) {
  return sill_detail::KeyedHash(sill_detail::ProcessHashKey(), std::string_view(bytes, length));
}

}  // namespace sill
