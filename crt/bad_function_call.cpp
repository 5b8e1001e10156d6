// std::bad_function_call, which an empty std::function throws: libc++ keeps its destructor, the
// key function of its vtable, in its compiled library.
#include <functional>

namespace std {

bad_function_call::~bad_function_call() noexcept = default;

}  // namespace std
