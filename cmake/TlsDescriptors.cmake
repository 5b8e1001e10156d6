# ferrule_tls_descriptors(TARGET): on x86-64 ELF, the shared library TARGET reaches its
# thread-locals through TLS descriptors (-mtls-dialect=gnu2) where the compiler offers them.
# The model stays the dynamic one that a library opened at run time needs, but while the
# library's thread-locals sit in the static TLS block (a library loaded with its program), an
# access is a few instructions instead of a call of __tls_get_addr.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-mtls-dialect=gnu2 FERRULE_HAS_TLS_DESCRIPTORS)
function(ferrule_tls_descriptors target)
  if(WIN32 OR APPLE OR NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    return()
  endif()
  if(FERRULE_HAS_TLS_DESCRIPTORS)
    target_compile_options(${target} PRIVATE -mtls-dialect=gnu2)
  endif()
endfunction()
