// std::exception and the exceptions of <exception>, <new> and <typeinfo>: libc++ declares
// them and keeps their out-of-line members in its compiled library, which has no Windows build
// here. The Microsoft ABI makes them ordinary classes: catch clauses match them by name, so
// a copy in every module still catches across modules.
#include <exception>
#include <new>
#include <typeinfo>

namespace std {

exception::~exception() noexcept = default;
const char* exception::what() const noexcept {
  return "std::exception";
}

bad_exception::~bad_exception() noexcept = default;
const char* bad_exception::what() const noexcept {
  return "std::bad_exception";
}

bad_alloc::bad_alloc() noexcept = default;
bad_alloc::~bad_alloc() noexcept = default;
const char* bad_alloc::what() const noexcept {
  return "std::bad_alloc";
}

bad_array_new_length::bad_array_new_length() noexcept = default;
bad_array_new_length::~bad_array_new_length() noexcept = default;
const char* bad_array_new_length::what() const noexcept {
  return "bad_array_new_length";
}

bad_cast::bad_cast() noexcept = default;
bad_cast::~bad_cast() noexcept = default;
const char* bad_cast::what() const noexcept {
  return "std::bad_cast";
}

bad_typeid::bad_typeid() noexcept = default;
bad_typeid::~bad_typeid() noexcept = default;
const char* bad_typeid::what() const noexcept {
  return "std::bad_typeid";
}

void __throw_bad_alloc() {
  throw bad_alloc();
}

}  // namespace std
