# ferrule_header_only_library(TARGET HEADER PACKAGE): an INTERFACE target for a header-only
# library from the build machine's Debian package PACKAGE, found by HEADER ("CLI/CLI.hpp").
# The include path gets a folder of the build tree holding only a link to HEADER's top folder,
# so that the cross compiler sees that library and none of the build machine's other headers.
function(ferrule_header_only_library target header package)
  string(TOUPPER "${target}" variable)
  find_path(${variable}_INCLUDE_DIR ${header} PATHS /usr/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${variable}_INCLUDE_DIR)
    message(FATAL_ERROR "${header} is missing (Debian package ${package})")
  endif()
  string(REGEX REPLACE "/.*" "" top "${header}")
  set(root ${CMAKE_BINARY_DIR}/header_only/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${${variable}_INCLUDE_DIR}/${top} ${root}/${top} SYMBOLIC)
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${root})
endfunction()
