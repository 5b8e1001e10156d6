# A module outside the tree built in Microsoft's C++ ABI as a Windows developer's clang-cl
# builds it: clang-cl-19 (Microsoft's command line: /MD, /EHsc, /GR, ...) and lld-link-19, over
# the headers and import libraries of the Microsoft-ABI build's sysroot (libc++'s headers,
# Wine's C runtime and Windows headers, crt/include's wrappers). Such a module has no C++
# runtime library: it links ferrule::crt from the SDK. Set by the caller:
#   FERRULE_MSVC_SYSROOT       the unpacked libwine-dev and libc++-19-dev
#   FERRULE_CRT_INCLUDE        crt/include of the source
#   FERRULE_MSVC_IMPORT_LIBS   Wine's import libraries named NAME.lib (the build's
#                              msvc-import-libs folder)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FERRULE_MSVC_SYSROOT FERRULE_CRT_INCLUDE
     FERRULE_MSVC_IMPORT_LIBS)

set(CMAKE_C_COMPILER clang-cl-19)
set(CMAKE_CXX_COMPILER clang-cl-19)
set(CMAKE_LINKER lld-link-19 CACHE FILEPATH "")
set(CMAKE_AR llvm-lib-19 CACHE FILEPATH "")
set(CMAKE_RC_COMPILER llvm-rc-19 CACHE FILEPATH "")
set(CMAKE_MT llvm-mt-19 CACHE FILEPATH "")

set(wine_include ${FERRULE_MSVC_SYSROOT}/usr/include/wine/wine)
set(compile_flags "--target=x86_64-pc-windows-msvc /X -DWINE_UNICODE_NATIVE")
foreach(dir ${FERRULE_CRT_INCLUDE} ${FERRULE_MSVC_SYSROOT}/usr/lib/llvm-19/include/c++/v1
            ${wine_include}/msvcrt ${wine_include}/windows)
  string(APPEND compile_flags " /clang:-isystem${dir}")
endforeach()
set(CMAKE_C_FLAGS_INIT "${compile_flags}")
set(CMAKE_CXX_FLAGS_INIT "${compile_flags}")
set(CMAKE_RC_FLAGS_INIT "-I ${wine_include}/windows -I ${wine_include}/msvcrt")

# vcruntime140 before ucrtbase: Wine's ucrtbase exports the exception functions too.
set(link_flags "/nodefaultlib /libpath:${FERRULE_MSVC_IMPORT_LIBS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link_flags} /entry:mainCRTStartup /subsystem:console")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_C_STANDARD_LIBRARIES "vcruntime140.lib ucrtbase.lib kernel32.lib" CACHE STRING "")
set(CMAKE_CXX_STANDARD_LIBRARIES "vcruntime140.lib ucrtbase.lib kernel32.lib" CACHE STRING "")
# Nothing links without ferrule::crt: the compiler checks build static libraries.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
