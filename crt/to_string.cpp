// std::to_string of the integers: libc++ declares them and keeps them in its compiled library.
// Written with the header-only integer to_chars, whose text is the same as printf's %d.
#include <charconv>
#include <limits>
#include <string>

namespace {

template <class Integer>
std::string DecimalText(Integer value) {
  char text[std::numeric_limits<Integer>::digits10 + 3];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace

_LIBCPP_BEGIN_NAMESPACE_STD

string to_string(int value) {
  return DecimalText(value);
}
string to_string(long value) {
  return DecimalText(value);
}
string to_string(long long value) {
  return DecimalText(value);
}
string to_string(unsigned value) {
  return DecimalText(value);
}
string to_string(unsigned long value) {
  return DecimalText(value);
}
string to_string(unsigned long long value) {
  return DecimalText(value);
}

_LIBCPP_END_NAMESPACE_STD
