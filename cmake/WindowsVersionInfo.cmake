# ferrule_version_resource(TARGET DESCRIPTION text): on Windows, a version resource in TARGET's
# DLL or EXE (product name, product and file version, file description, original file name),
# made from cmake/templates/version.rc.in with the project's version. The file is named after
# the target (no OUTPUT_NAME). Elsewhere nothing.
if(WIN32)
  enable_language(RC)
endif()

function(ferrule_version_resource target)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DESCRIPTION" "" ${ARGN})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(FERRULE_RC_FILE_TYPE "VFT_APP")
    set(FERRULE_RC_FILE_NAME "${target}.exe")
  else()
    set(FERRULE_RC_FILE_TYPE "VFT_DLL")
    set(FERRULE_RC_FILE_NAME "${target}.dll")
  endif()
  set(FERRULE_RC_DESCRIPTION "${ARG_DESCRIPTION}")
  set(rc_file ${CMAKE_BINARY_DIR}/version_resources/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/templates/version.rc.in ${rc_file} @ONLY)
  target_sources(${target} PRIVATE ${rc_file})
endfunction()
