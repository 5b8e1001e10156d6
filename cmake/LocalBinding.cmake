# ferrule_bind_locally(TARGET): on ELF platforms, a shared library's calls to its own exported
# functions go straight to them instead of through the PLT, and the compiler may inline them.
# No program replaces sill's or loom's functions with its own (ELF's symbol interposition),
# so the indirection bought nothing. Windows DLLs bind so already.
function(ferrule_bind_locally target)
  if(WIN32 OR APPLE)
    return()
  endif()
  target_compile_options(${target} PRIVATE -fno-semantic-interposition)
  target_link_options(${target} PRIVATE LINKER:-Bsymbolic-functions)
endfunction()
