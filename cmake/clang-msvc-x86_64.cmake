# Cross build for Windows x86-64 in Microsoft's C++ ABI: clang 19 with the target
# x86_64-pc-windows-msvc, linked by lld-link without default libraries against Wine's
# import libraries (vcruntime140, ucrtbase, kernel32, ...). Headers: libc++ 19 (no compiled
# libc++), Wine's C runtime and Windows headers, and the few wrappers of crt/include that
# make them fit together. What neither library gives, crt/ compiles into every module.
# scripts/install-deps.sh test unpacks the two header packages into build/msvc-sysroot.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(FERRULE_MSVC_ABI ON CACHE BOOL "Windows build in Microsoft's C++ ABI (crt/ runtime)")
set(FERRULE_MSVC_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../build/msvc-sysroot
    CACHE PATH "Unpacked libwine-dev and libc++-19-dev (scripts/install-deps.sh test)")
get_filename_component(FERRULE_MSVC_SYSROOT ${FERRULE_MSVC_SYSROOT} ABSOLUTE)
# The compiler checks read this file again in projects of their own: hand them the folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FERRULE_MSVC_SYSROOT)
set(wine_include ${FERRULE_MSVC_SYSROOT}/usr/include/wine/wine)
set(wine_libs ${FERRULE_MSVC_SYSROOT}/usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
set(libcxx_include ${FERRULE_MSVC_SYSROOT}/usr/lib/llvm-19/include/c++/v1)
foreach(needed ${wine_include}/msvcrt/stdio.h ${wine_libs}/libucrtbase.a
               ${libcxx_include}/string)
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "${needed} is missing: run scripts/install-deps.sh test")
  endif()
endforeach()

set(target x86_64-pc-windows-msvc)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET ${target})
set(CMAKE_CXX_COMPILER_TARGET ${target})
set(CMAKE_RC_COMPILER llvm-rc-19)
set(CMAKE_AR llvm-ar-19 CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib-19 CACHE FILEPATH "")
set(CMAKE_OBJDUMP llvm-objdump-19 CACHE FILEPATH "objdump for PE files")

# Search order: our wrappers, libc++, the C runtime, the Windows headers.
set(system_includes ${CMAKE_CURRENT_LIST_DIR}/../crt/include ${libcxx_include}
    ${wine_include}/msvcrt ${wine_include}/windows)
# WINE_UNICODE_NATIVE: WCHAR is wchar_t, as in the Windows SDK (Wine's default is char16_t).
set(include_flags "-nostdinc++ -nostdlibinc -DWINE_UNICODE_NATIVE")
foreach(dir IN LISTS system_includes)
  get_filename_component(dir ${dir} ABSOLUTE)
  string(APPEND include_flags " -isystem ${dir}")
endforeach()
set(CMAKE_C_FLAGS_INIT "${include_flags}")
set(CMAKE_CXX_FLAGS_INIT "${include_flags}")
set(CMAKE_RC_FLAGS_INIT "-I ${wine_include}/windows -I ${wine_include}/msvcrt")

# lld-link looks libraries up as NAME.lib: a folder of such names for Wine's libNAME.a lets
# every target name system libraries as usual (kernel32, shlwapi, ...).
set(import_libs ${CMAKE_BINARY_DIR}/msvc-import-libs)
if(NOT EXISTS ${import_libs}/ucrtbase.lib)
  file(MAKE_DIRECTORY ${import_libs})
  file(GLOB archives ${wine_libs}/lib*.a)
  foreach(archive IN LISTS archives)
    get_filename_component(name ${archive} NAME_WE)
    string(REGEX REPLACE "^lib" "" name ${name})
    file(CREATE_LINK ${archive} ${import_libs}/${name}.lib SYMBOLIC)
  endforeach()
endif()
# vcruntime140 before ucrtbase: Wine's ucrtbase exports the exception functions too, and the
# first library that defines a name wins.
set(link_flags "-fuse-ld=lld -nostdlib -Wl,/nodefaultlib -Wl,/libpath:${import_libs}")
# Programs are console programs entered at crt/exe_entry.cpp (Wine's libraries also name wmain).
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "${link_flags} -Wl,/entry:mainCRTStartup -Wl,/subsystem:console")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_C_STANDARD_LIBRARIES "-lvcruntime140 -lucrtbase -lkernel32" CACHE STRING "")
set(CMAKE_CXX_STANDARD_LIBRARIES "-lvcruntime140 -lucrtbase -lkernel32" CACHE STRING "")
# Without the runtime of crt/ nothing links yet: the compiler checks build static libraries.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_FIND_ROOT_PATH ${FERRULE_MSVC_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest starts Windows programs through cmake/wine-run, as in the mingw-w64 build.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CMAKE_BINARY_DIR}/wineprefix)
