# The packages, made by `cpack` in a build dir (`cpack -B DIR` to put them elsewhere):
#   Linux:   ferrule-<version>-Linux.tar.gz and ferrule_<version>_<arch>.deb (amd64 here),
#            everything the install holds (programs, host libraries, plug-in folder, data,
#            SDK), the DEB under /usr with its dependencies from dpkg-shlibdeps;
#   Windows: ferrule-host-<version>-win64.zip, the reference host laid out as installed
#            (bin/ with the programs, sill.dll, loom.dll and the mingw runtime; the plug-in
#            folder; the string table) with README.txt, in a folder of the same name.
# The plug-in folder alone is the plugin_zip target's (cmake/Packaging.cmake).
set(CPACK_PACKAGE_NAME ferrule)
set(CPACK_PACKAGE_VENDOR "The ferrule developers")
set(CPACK_PACKAGE_CONTACT "The ferrule developers <ferrule@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Export settings plug-in, its host libraries, reference host and SDK")
set(CPACK_PACKAGE_DESCRIPTION
    "A GUI plug-in for the export pipeline of a host media application,
the two host libraries it draws with (sill, loom), a reference host
that runs, validates and serves it, and the SDK for a plug-in or host
of your own: headers, CMake package, pkg-config files, documents and
examples in /usr/share/doc/ferrule.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_README ${CMAKE_SOURCE_DIR}/README.md)

if(WIN32)
  set(FERRULE_HOST_ZIP_NAME ferrule-host-${PROJECT_VERSION}-win64)
  set(VERSION ${PROJECT_VERSION})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/templates/windows-host-README.txt
                 ${CMAKE_BINARY_DIR}/package/README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_BINARY_DIR}/package/README.txt DESTINATION . COMPONENT runtime)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL runtime)
  set(CPACK_PACKAGE_FILE_NAME ${FERRULE_HOST_ZIP_NAME})
  set(CPACK_ARCHIVE_RUNTIME_FILE_NAME ${FERRULE_HOST_ZIP_NAME})
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_PACKAGE_FILE_NAME ferrule-${PROJECT_VERSION}-Linux)
  # Stripped binaries: no debug information, so no path of the build either. (A Windows
  # release build strips its binaries itself and keeps the debug information apart.)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Debian's shlibs file for the two libraries, and the ldconfig trigger for /usr/lib.
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/templates/debian-triggers
                 ${CMAKE_BINARY_DIR}/package/debian/triggers COPYONLY)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/package/debian/triggers)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # The host libraries of the package itself: dpkg-shlibdeps finds them here, not in Debian.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
      ${CMAKE_BINARY_DIR}/${FERRULE_INSTALL_LIBDIR})
endif()
include(CPack)
