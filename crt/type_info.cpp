// std::type_info in the Microsoft layout and its table of virtual operations: the compiler's
// type descriptors (RTTI, thrown types) point at ??_7type_info@@6B@, which Microsoft's runtime
// exports as data; a data import cannot be reached from a descriptor, so each module has its
// own copy. Types compare by their decorated names, as they do across modules in vcruntime.
#include <string.h>

#include <typeinfo>

namespace {

// The table's one slot, the scalar deleting destructor: type descriptors are static data
// that nothing deletes, so it only returns the object.
void* DestroyTypeInfo(void* self, unsigned /*flags*/) {
  return self;
}

}  // namespace

extern "C" void* const type_info_vftable[] __asm__("??_7type_info@@6B@") = {
    reinterpret_cast<void*>(&DestroyTypeInfo)};

namespace std {

type_info::~type_info() = default;

// The decorated name (".?AVname@@"): no undecorator is at hand, and nothing here shows it.
const char* type_info::name() const noexcept {
  return __data.__decorated_name;
}

int type_info::__compare(const type_info& rhs) const noexcept {
  if (this == &rhs) return 0;
  return strcmp(__data.__decorated_name + 1, rhs.__data.__decorated_name + 1);
}

// FNV-1a over the decorated name, so that equal types hash alike in every module.
size_t type_info::hash_code() const noexcept {
  size_t hash = 14695981039346656037ull;
  for (const char* c = __data.__decorated_name + 1; *c != '\0'; ++c) {
    hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
  }
  return hash;
}

}  // namespace std
