// The exceptions of <stdexcept>: libc++ declares their constructors and destructors and keeps
// them in its compiled library. The message lives in a shared __libcpp_refstring.
#include <stdexcept>
#include <string>

namespace std {

// Passing c_str() cuts the text at its first null character; the one heap copy is made here, so
// this can throw bad_alloc.
logic_error::logic_error(const string& message) : __imp_(message.c_str()) {}
logic_error::logic_error(const char* message) : __imp_(message) {}
// Copying only adds one to the shared count and allocates nothing, which is what lets it be
// noexcept.
logic_error::logic_error(const logic_error&) noexcept = default;
logic_error& logic_error::operator=(const logic_error&) noexcept = default;
logic_error::~logic_error() noexcept = default;
// The pointer stays valid while any copy of the exception still holds the shared text.
const char* logic_error::what() const noexcept {
  return __imp_.c_str();
}

runtime_error::runtime_error(const string& message) : __imp_(message.c_str()) {}
runtime_error::runtime_error(const char* message) : __imp_(message) {}
runtime_error::runtime_error(const runtime_error&) noexcept = default;
runtime_error& runtime_error::operator=(const runtime_error&) noexcept = default;
runtime_error::~runtime_error() noexcept = default;
const char* runtime_error::what() const noexcept {
  return __imp_.c_str();
}

// The derived types add no text of their own; the base destructor drops the count.
domain_error::~domain_error() noexcept = default;
invalid_argument::~invalid_argument() noexcept = default;
length_error::~length_error() noexcept = default;
out_of_range::~out_of_range() noexcept = default;
range_error::~range_error() noexcept = default;
overflow_error::~overflow_error() noexcept = default;
underflow_error::~underflow_error() noexcept = default;

// The message is copied into the exception, so the caller's buffer may go away during unwinding.
void __throw_runtime_error(const char* message) {
  throw runtime_error(message);
}

}  // namespace std
