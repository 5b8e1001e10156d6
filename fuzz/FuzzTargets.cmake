# The fuzz targets, shared by fuzz/ (the libFuzzer programs) and tests/fuzz/ (the same
# targets as plain programs that replay the committed corpus in every native build).
set(FERRULE_FUZZ_TARGETS gui_description settings_record session_script)
set(FERRULE_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})

# ferrule_fuzz_harness(NAME EXECUTABLE): gives EXECUTABLE the sources and libraries of the
# fuzz target NAME (one of FERRULE_FUZZ_TARGETS).
function(ferrule_fuzz_harness name executable)
  set(dir ${FERRULE_FUZZ_DIR})
  target_sources(${executable} PRIVATE ${dir}/${name}_fuzzer.cpp)
  # The checks of built records, shared with ferrule-host validate.
  target_link_libraries(${executable} PRIVATE ferrule_validate)
  target_compile_definitions(${executable} PRIVATE FERRULE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  ferrule_warnings(${executable})
  if(name STREQUAL "gui_description")
    target_link_libraries(${executable} PRIVATE ferrule_plugin_core)
  elseif(name STREQUAL "settings_record")
    # The entry points as the module has them, linked in.
    target_sources(${executable} PRIVATE ${CMAKE_SOURCE_DIR}/plugin/entry_points.cpp)
    target_link_libraries(${executable} PRIVATE ferrule_plugin_core)
  elseif(name STREQUAL "session_script")
    # Loads the plug-in folder of the build at run time, as ferrule-host does.
    target_link_libraries(${executable} PRIVATE ferrule_app_script)
    add_dependencies(${executable} ferrule ferrule_resources)
  else()
    message(FATAL_ERROR "no fuzz target ${name}")
  endif()
endfunction()
