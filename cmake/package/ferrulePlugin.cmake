# Building a plug-in against the ferrule SDK (included by ferruleConfig.cmake):
#
# ferrule_add_plugin(NAME SOURCES file... [GUI_DESCRIPTIONS file...])
#   the plug-in NAME as a MODULE library linked to ferrule::sdk (C++17), its symbols hidden:
#   only the three entry points leave it (SPAR_PLUGIN_EXPORT; on ELF a version script), and
#   after every link the build fails when the module exports anything else. The build lays out its plug-in folder in
#   ${CMAKE_BINARY_DIR}/plugins/NAME/ (libNAME.so or NAME.dll beside its GUI descriptions) and
#   `cmake --install` puts the same into lib/ferrule/plugins/NAME/ of the install prefix.
#   The folder is also in the target's property FERRULE_PLUGIN_FOLDER.
#
# ferrule_add_plugin_validation(NAME [ARGS arg...])
#   a CTest test NAME.validate: the SDK's ferrule-host validate run on the build's plug-in
#   folder of NAME (with ARGS, such as --iterations 2), failing with validate's report.
#   The project calls enable_testing() (or include(CTest)) first, in its top folder. In a
#   cross build the host runs through CMAKE_CROSSCOMPILING_EMULATOR.
include_guard(GLOBAL)

set(_ferrule_plugin_exports_check "${CMAKE_CURRENT_LIST_DIR}/ferrulePluginExports.cmake")
set(_ferrule_plugin_export_map "${CMAKE_CURRENT_LIST_DIR}/ferrulePluginExports.map")

function(ferrule_add_plugin name)
  cmake_parse_arguments(ARG "" "" "SOURCES;GUI_DESCRIPTIONS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "ferrule_add_plugin(${name}): no SOURCES")
  endif()
  set(folder "${CMAKE_BINARY_DIR}/plugins/${name}")
  add_library(${name} MODULE ${ARG_SOURCES})
  target_compile_features(${name} PRIVATE cxx_std_17)
  target_link_libraries(${name} PRIVATE ferrule::sdk)
  set_target_properties(${name} PROPERTIES
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY "${folder}"
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    FERRULE_PLUGIN_FOLDER "${folder}")
  if(WIN32)
    set_target_properties(${name} PROPERTIES PREFIX "")
  else()
    # The SDK headers' classes keep default visibility: a version script hides their type
    # information too.
    set_target_properties(${name} PROPERTIES PREFIX lib SUFFIX .so)
    target_link_options(${name} PRIVATE "-Wl,--version-script=${_ferrule_plugin_export_map}")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${_ferrule_plugin_export_map}")
  endif()
  _ferrule_check_exports_after_link(${name})
  _ferrule_copy_gui_descriptions(${name} "${folder}" ${ARG_GUI_DESCRIPTIONS})
  install(TARGETS ${name} LIBRARY DESTINATION lib/ferrule/plugins/${name}
                          RUNTIME DESTINATION lib/ferrule/plugins/${name})
  if(ARG_GUI_DESCRIPTIONS)
    install(FILES ${ARG_GUI_DESCRIPTIONS} DESTINATION lib/ferrule/plugins/${name})
  endif()
endfunction()

# After each link, the module's exports listed (nm on ELF, objdump -p on Windows) and checked.
function(_ferrule_check_exports_after_link name)
  if(WIN32)
    set(tool "${CMAKE_OBJDUMP}")
  else()
    set(tool "${CMAKE_NM}")
  endif()
  if(NOT tool)
    message(WARNING "ferrule_add_plugin(${name}): no nm/objdump found; exports not checked")
    return()
  endif()
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" "-DMODULE=$<TARGET_FILE:${name}>" "-DNM=${CMAKE_NM}"
            "-DOBJDUMP=${CMAKE_OBJDUMP}" "-DWINDOWS=${WIN32}" -P "${_ferrule_plugin_exports_check}"
    VERBATIM)
endfunction()

# The GUI descriptions copied into the build's plug-in folder whenever they change.
function(_ferrule_copy_gui_descriptions name folder)
  set(copies "")
  foreach(description IN LISTS ARGN)
    get_filename_component(source "${description}" ABSOLUTE)
    get_filename_component(file_name "${description}" NAME)
    add_custom_command(OUTPUT "${folder}/${file_name}"
      COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${source}" "${folder}/${file_name}"
      DEPENDS "${source}" VERBATIM)
    list(APPEND copies "${folder}/${file_name}")
  endforeach()
  if(copies)
    add_custom_target(${name}_gui_descriptions DEPENDS ${copies})
    add_dependencies(${name} ${name}_gui_descriptions)
  endif()
endfunction()

function(ferrule_add_plugin_validation name)
  cmake_parse_arguments(ARG "" "" "ARGS" ${ARGN})
  if(NOT TARGET ${name})
    message(FATAL_ERROR "ferrule_add_plugin_validation(${name}): no such target")
  endif()
  if(NOT EXISTS "${ferrule_HOST}")
    message(FATAL_ERROR "ferrule_add_plugin_validation(${name}): this SDK has no "
                        "reference host (${ferrule_HOST})")
  endif()
  get_target_property(folder ${name} FERRULE_PLUGIN_FOLDER)
  add_test(NAME ${name}.validate
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} "${ferrule_HOST}" validate --plugin-dir "${folder}"
            --plugin ${name} ${ARG_ARGS})
endfunction()
