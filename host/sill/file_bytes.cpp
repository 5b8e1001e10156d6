#include "file_bytes.h"

#include <cstring>

namespace sill_detail {

char* FileBytes::Room(size_t more) {
  const size_t needed = size_ + more + 1;
  if (needed > capacity_) {
    std::unique_ptr<char[]> grown(new char[needed]);  // not zero-filled: a read fills it
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = needed;
  }
  return data_.get() + size_;
}

}  // namespace sill_detail
