# ferrule-host's command line alone, for a session engine of another build: the configuration
# that cmake/FrontEnd.cmake makes with mingw-w64 for the Microsoft-ABI build, whose libc++ has
# no streams for CLI11. FERRULE_FRONT_END_ENGINE names the engine's DLL, linked as it is; the
# program is linked statically (-static), so that it imports no GNU runtime DLL and shares
# no C++ object with the engine: only the engine's C interface crosses. The number parsers of
# sill that the command line uses (value_text.cpp, with zstring.cpp) are compiled into it, so that it does not
# import a sill.dll either. validate and serve are refused: they stay on the other builds.
include(${PROJECT_SOURCE_DIR}/cmake/HeaderOnlyLibrary.cmake)
ferrule_header_only_library(ferrule_cli11 CLI/CLI.hpp libcli11-dev)

set(app ${PROJECT_SOURCE_DIR}/app)
add_executable(ferrule-host
  ${app}/cli/engine_run.cpp
  ${app}/cli/engine_sink.cpp
  ${app}/cli/host_command_line.cpp
  ${app}/cli/host_main.cpp
  ${app}/cli/main.cpp
  ${app}/command/command_line.cpp
  ${app}/command/help_formatter.cpp
  ${app}/command/output_format.cpp
  ${app}/script/script_action.cpp
  ${app}/serve/serve_options.cpp
  ${app}/text/did_you_mean.cpp
  ${app}/text/nearest_name.cpp
  ${app}/text/text_number.cpp
  ${app}/validate/validate_options.cpp
  ${PROJECT_SOURCE_DIR}/host/sill/value_text.cpp
  ${PROJECT_SOURCE_DIR}/host/sill/zstring.cpp)
target_include_directories(ferrule-host PRIVATE ${app} ${PROJECT_SOURCE_DIR}/host/include)
# SILL_BUILDING: sill's parsers are the program's own here, not imported.
target_compile_definitions(ferrule-host PRIVATE FERRULE_VERSION="${PROJECT_VERSION}"
                                                SILL_BUILDING)
target_link_libraries(ferrule-host PRIVATE ferrule_cli11 ${FERRULE_FRONT_END_ENGINE})
target_link_options(ferrule-host PRIVATE -static)
ferrule_warnings(ferrule-host)
ferrule_version_resource(ferrule-host DESCRIPTION "ferrule reference host")
ferrule_separate_debug_info(ferrule-host)
