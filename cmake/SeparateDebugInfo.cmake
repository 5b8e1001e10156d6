# ferrule_separate_debug_info(TARGET): in a Windows release build, TARGET's DLL or EXE is
# stripped after linking and what was stripped is kept in
# <build>/symbols/<file name>.debug, which the stripped file names in its .gnu_debuglink
# (gdb: set debug-file-directory, or copy the .debug file beside the binary). Elsewhere, in
# debug builds and in the Microsoft-ABI build (no GNU debug link there), nothing: native
# packages keep the build's own binaries.
set(FERRULE_SYMBOLS_DIR ${CMAKE_BINARY_DIR}/symbols)
if(WIN32 AND NOT FERRULE_MSVC_ABI AND CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel|RelWithDebInfo)$")
  set(FERRULE_SEPARATE_DEBUG_INFO ON)
else()
  set(FERRULE_SEPARATE_DEBUG_INFO OFF)
endif()

function(ferrule_separate_debug_info target)
  if(NOT FERRULE_SEPARATE_DEBUG_INFO)
    return()
  endif()
  set(debug_file ${FERRULE_SYMBOLS_DIR}/$<TARGET_FILE_NAME:${target}>.debug)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FERRULE_SYMBOLS_DIR}
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${debug_file}
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${debug_file}
            $<TARGET_FILE:${target}>
    COMMENT "Stripping $<TARGET_FILE_NAME:${target}>, its debug information kept apart"
    VERBATIM)
endfunction()
