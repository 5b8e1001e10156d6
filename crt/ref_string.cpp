// The shared message of std::logic_error and std::runtime_error: copies of an exception share
// one heap copy of the text, with a count, so that copying an exception cannot fail. libc++
// keeps this in its compiled library.
#include <atomic>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

struct Header {
  std::atomic<long> count;
};

Header* HeaderOf(const char* text) {
  return reinterpret_cast<Header*>(const_cast<char*>(text) - sizeof(Header));
}

}  // namespace

namespace std {

__libcpp_refstring::__libcpp_refstring(const char* msg) {
  const size_t length = std::strlen(msg);
  char* block = static_cast<char*>(::operator new(sizeof(Header) + length + 1));
  new (block) Header{{1}};
  __imp_ = static_cast<const char*>(std::memcpy(block + sizeof(Header), msg, length + 1));
}

__libcpp_refstring::__libcpp_refstring(const __libcpp_refstring& s) noexcept : __imp_(s.__imp_) {
  HeaderOf(__imp_)->count.fetch_add(1);
}

__libcpp_refstring& __libcpp_refstring::operator=(const __libcpp_refstring& s) noexcept {
  HeaderOf(s.__imp_)->count.fetch_add(1);
  this->~__libcpp_refstring();
  __imp_ = s.__imp_;
  return *this;
}

__libcpp_refstring::~__libcpp_refstring() {
  Header* header = HeaderOf(__imp_);
  if (header->count.fetch_sub(1) == 1) {
    header->~Header();
    ::operator delete(header);
  }
}

}  // namespace std
