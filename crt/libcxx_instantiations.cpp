// The templates that libc++'s headers declare as instantiated in its compiled library (extern
// template), instantiated here instead.
#include <string>

namespace std {

template class basic_string<char>;
template class basic_string<wchar_t>;
template string operator+<char, char_traits<char>, allocator<char>>(const char*, const string&);

}  // namespace std
