# The Windows SDK zip of the Microsoft-ABI build, made by `cpack` in build/windows-msvc:
# ferrule-sdk-<version>-win64-msvc.zip, everything the install holds in a folder of that name:
#   include/ferrule/{sdk,sill,loom}/   the public headers
#   bin/sill.dll, bin/loom.dll         the host libraries
#   lib/sill.lib, lib/loom.lib         their import libraries (lld-link's)
#   lib/ferrule_crt.lib                the runtime support of crt/, as the target ferrule::crt
#   lib/cmake/ferrule/, lib/pkgconfig/ the CMake package and the pkg-config files
#   lib/ferrule/plugins/ferrule/       the plug-in folder; share/ferrule/ the string table
#   share/doc/ferrule/                 LICENSE, the example record and script
#   README.txt
# The exported host libraries name no runtime: a module built with Microsoft's compiler, or
# clang-cl with Microsoft's library, brings its own. Only a module built as these DLLs are
# (libc++'s headers over Wine's C runtime, no C++ runtime library) links ferrule::crt itself.
set_target_properties(ferrule_crt PROPERTIES EXPORT_NAME crt)

set(FERRULE_SDK_ZIP_NAME ferrule-sdk-${PROJECT_VERSION}-win64-msvc)
set(VERSION ${PROJECT_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/cmake/templates/windows-sdk-README.txt
               ${CMAKE_BINARY_DIR}/package/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/package/README.txt DESTINATION . COMPONENT sdk)
include(${CMAKE_CURRENT_LIST_DIR}/DocInstall.cmake)

set(CPACK_PACKAGE_NAME ferrule-sdk)
set(CPACK_PACKAGE_VENDOR "The ferrule developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR ZIP)
set(CPACK_COMPONENTS_ALL runtime sdk)
set(CPACK_PACKAGE_FILE_NAME ${FERRULE_SDK_ZIP_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
