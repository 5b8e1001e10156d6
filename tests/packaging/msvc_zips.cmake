# The zips of the Microsoft-ABI build (preset windows-msvc), included by CMakeLists.txt:
#   plugin_zip_imports       every DLL the zipped plug-in folder imports is a host library or
#                            a system DLL (plugin_zip_imports_test.sh)
#   msvc_plugin_zip          the plug-in folder laid out as the mingw-w64 zip, no GNU runtime
#   msvc_host_zip            the reference host's zip: its files, no GNU runtime, the example run
#                            from it unpacked alone
#   msvc_sdk_zip             cpack's SDK zip: its files, no GNU runtime; examples/minimal-plugin built
#                            from it with clang-cl, loaded by a host in C that calls every slot
#                            and passed by validate of the host zip's ferrule-host.exe
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 wine_run)
list(GET CMAKE_CROSSCOMPILING_EMULATOR 1 wine_prefix)

add_executable(minimal_plugin_slots minimal_plugin_slots.c)
target_include_directories(minimal_plugin_slots PRIVATE ${CMAKE_SOURCE_DIR}/tests/windows/msvc)
ferrule_warnings(minimal_plugin_slots)

packaging_test(plugin_zip_imports ${FERRULE_PLUGIN_ZIP} ${CMAKE_OBJDUMP} ${wine_run}
               ${wine_prefix})
packaging_test(msvc_plugin_zip ${FERRULE_PLUGIN_ZIP} ${CMAKE_OBJDUMP})
packaging_test(msvc_host_zip ${FERRULE_HOST_ZIP} ${CMAKE_SOURCE_DIR} ${CMAKE_OBJDUMP}
               ${wine_run} ${wine_prefix})
packaging_test(msvc_sdk_zip ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION}
               ${CMAKE_OBJDUMP} ${FERRULE_MSVC_SYSROOT} ${CMAKE_BINARY_DIR}/msvc-import-libs
               $<TARGET_FILE:minimal_plugin_slots> ${wine_run} ${wine_prefix}
               ${FERRULE_HOST_ZIP})
# cpack installs the whole build.
set_tests_properties(packaging.msvc_sdk_zip PROPERTIES RESOURCE_LOCK build_install TIMEOUT 240
                     LABELS packaging)
