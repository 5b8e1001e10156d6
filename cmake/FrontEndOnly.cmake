# ferrule-host's command line alone, for a session engine of another build: the configuration
# that cmake/FrontEnd.cmake makes with mingw-w64 for the Microsoft-ABI build, whose libc++ has
# no streams for CLI11. FERRULE_FRONT_END_ENGINE names the engine's DLL, linked as it is; the
# program is linked statically (-static), so that it imports no GNU runtime DLL and shares
# no C++ object with the engine: only the engine's C interface crosses. The number parsers of
# sill that the command line uses (value_text.cpp, with zstring.cpp and the block cache of
# record_pool.cpp that zString takes its heap blocks from) are compiled into it, so that it does not
# import a sill.dll either. validate's command runs here, its checks in the engine; serve is refused.
include(${PROJECT_SOURCE_DIR}/cmake/HeaderOnlyLibrary.cmake)
ferrule_header_only_library(ferrule_cli11 CLI/CLI.hpp libcli11-dev)
ferrule_header_only_library(ferrule_nlohmann_json nlohmann/json.hpp nlohmann-json3-dev)

set(app ${PROJECT_SOURCE_DIR}/app)
add_executable(ferrule-host
  ${app}/cli/engine_checks.cpp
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
  ${app}/text/json_line.cpp
  ${app}/text/nearest_name.cpp
  ${app}/text/text_number.cpp
  ${app}/loader/file_path.cpp
  ${app}/loader/file_tree.cpp
  ${app}/loader/host_layout.cpp
  ${app}/loader/platform/dynamic_library_win32.cpp
  ${app}/loader/platform/environment_win32.cpp
  ${app}/loader/platform/executable_path_win32.cpp
  ${app}/loader/platform/file_facts_win32.cpp
  ${app}/loader/platform/library_file_check.cpp
  ${app}/loader/platform/library_file_check_pe.cpp
  ${app}/loader/platform/wide_text_win32.cpp
  ${app}/loader/plugin_library.cpp
  ${app}/loader/plugin_module.cpp
  ${app}/loader/plugin_search.cpp
  ${app}/process/child_process.cpp
  ${app}/process/child_process_win32.cpp
  ${app}/process/result_channel_win32.cpp
  ${app}/process/stop_request_win32.cpp
  ${app}/validate/call_trail.cpp
  ${app}/validate/check_list.cpp
  ${app}/validate/check_selection.cpp
  ${app}/validate/isolated_check.cpp
  ${app}/validate/platform/crash_handling_win32.cpp
  ${app}/validate/scratch_folder.cpp
  ${app}/validate/validate_command.cpp
  ${app}/validate/validate_options.cpp
  ${app}/validate/validate_report.cpp
  ${app}/validate/xml_text.cpp
  ${PROJECT_SOURCE_DIR}/host/sill/record_pool.cpp
  ${PROJECT_SOURCE_DIR}/host/sill/value_text.cpp
  ${PROJECT_SOURCE_DIR}/host/sill/zstring.cpp)
target_include_directories(ferrule-host PRIVATE ${app} ${PROJECT_SOURCE_DIR}/host/include)
include(${PROJECT_SOURCE_DIR}/cmake/HostLayout.cmake)
ferrule_host_layout_definitions(ferrule-host)
# SILL_BUILDING: sill's parsers are the program's own here, not imported.
target_compile_definitions(ferrule-host PRIVATE FERRULE_VERSION="${PROJECT_VERSION}"
                                                SILL_BUILDING)
target_link_libraries(ferrule-host PRIVATE ferrule_cli11 ferrule_nlohmann_json ${FERRULE_FRONT_END_ENGINE})
target_link_options(ferrule-host PRIVATE -static)
ferrule_warnings(ferrule-host)
ferrule_version_resource(ferrule-host DESCRIPTION "ferrule reference host")
ferrule_separate_debug_info(ferrule-host)
