// Dynamic initialisation and destruction of thread_local variables in the Microsoft ABI, which
// Microsoft's static startup library supplies. The compiler puts each thread_local's
// initialiser into .CRT$XDU and, before a use, calls __dyn_tls_on_demand_init unless the
// thread's __tls_guard is set; destructors are registered per thread with __tlregdtor and run
// when the thread ends (or, for the thread that unloads the module, at the unload).
#include <stdlib.h>
#include <windows.h>

#include "module_lifetime.h"

#pragma section(".CRT$XDA", long, read)
#pragma section(".CRT$XDZ", long, read)
#pragma section(".CRT$XLC", long, read)
#pragma section(".CRT$XLD", long, read)

namespace {

__declspec(allocate(".CRT$XDA")) _PVFV thread_inits_begin = nullptr;
__declspec(allocate(".CRT$XDZ")) _PVFV thread_inits_end = nullptr;

struct Destructor {
  _PVFV function;
  Destructor* next;
};
thread_local Destructor* t_destructors = nullptr;  // last registered first

void NTAPI RunThreadDestructors(PVOID, DWORD reason, PVOID) {
  if (reason != DLL_THREAD_DETACH && reason != DLL_PROCESS_DETACH) return;
  while (Destructor* destructor = t_destructors) {
    t_destructors = destructor->next;
    destructor->function();
    free(destructor);
  }
}

}  // namespace

extern "C" {

thread_local bool __tls_guard = false;

// Runs the thread_local initialisers once per thread: for new threads from the loader, for
// threads older than the module on their first use of a thread_local.
void NTAPI __dyn_tls_init(PVOID, DWORD reason, PVOID) {
  if (reason != DLL_THREAD_ATTACH || __tls_guard) return;
  __tls_guard = true;
  _initterm(&thread_inits_begin, &thread_inits_end);
}

void __dyn_tls_on_demand_init() {
  __dyn_tls_init(nullptr, DLL_THREAD_ATTACH, nullptr);
}

// 0 once `function` will run when this thread ends; -1 when no memory was left for it.
int __tlregdtor(_PVFV function) {
  auto* destructor = static_cast<Destructor*>(malloc(sizeof(Destructor)));
  if (destructor == nullptr) return -1;
  *destructor = Destructor{function, t_destructors};
  t_destructors = destructor;
  return 0;
}

// The two TLS callbacks, in the list that crt/tls_directory.cpp hands the loader.
extern __declspec(allocate(".CRT$XLC")) const PIMAGE_TLS_CALLBACK __xl_c = __dyn_tls_init;
extern __declspec(allocate(".CRT$XLD")) const PIMAGE_TLS_CALLBACK __xl_d = RunThreadDestructors;
}
