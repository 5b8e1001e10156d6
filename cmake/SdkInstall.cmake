# What a host or plug-in developer builds against, installed: the public headers, the host
# libraries with their exported targets, the CMake package ferrule (lib/cmake/ferrule) and the
# pkg-config files (lib/pkgconfig). Nothing of it names a path of the build: the package
# finds its prefix from its own location, the .pc files from ${pcfiledir}.
include(CMakePackageConfigHelpers)

foreach(interface_folder sdk sill loom)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/host/include/${interface_folder}
          DESTINATION ${FERRULE_INSTALL_INCLUDEDIR} COMPONENT sdk
          FILES_MATCHING PATTERN "*.h")
endforeach()

install(TARGETS sill loom ferrule_sdk EXPORT ferruleTargets
        RUNTIME DESTINATION ${FERRULE_INSTALL_BINDIR} COMPONENT runtime
        LIBRARY DESTINATION ${FERRULE_INSTALL_LIBDIR} COMPONENT runtime
                NAMELINK_COMPONENT sdk
        ARCHIVE DESTINATION ${FERRULE_INSTALL_LIBDIR} COMPONENT sdk)
install(EXPORT ferruleTargets NAMESPACE ferrule:: DESTINATION ${FERRULE_INSTALL_CMAKEDIR}
        COMPONENT sdk)

# ferruleConfig.cmake also tells where the installed plug-in folder and data are.
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/templates/ferruleConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/ferruleConfig.cmake
  INSTALL_DESTINATION ${FERRULE_INSTALL_CMAKEDIR}
  PATH_VARS FERRULE_INSTALL_PLUGINDIR FERRULE_INSTALL_DATADIR FERRULE_INSTALL_INCLUDEDIR
            FERRULE_INSTALL_BINDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/ferruleConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/ferruleConfig.cmake
              ${CMAKE_BINARY_DIR}/package/ferruleConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/package/ferrulePlugin.cmake
              ${CMAKE_CURRENT_LIST_DIR}/package/ferrulePluginExports.cmake
              ${CMAKE_CURRENT_LIST_DIR}/package/ferrulePluginExports.map
        DESTINATION ${FERRULE_INSTALL_CMAKEDIR} COMPONENT sdk)

# The .pc files sit in lib/pkgconfig: the prefix is two folders up from there.
file(RELATIVE_PATH FERRULE_PC_TO_PREFIX ${CMAKE_BINARY_DIR}/${FERRULE_INSTALL_LIBDIR}/pkgconfig
     ${CMAKE_BINARY_DIR})
string(REGEX REPLACE "/$" "" FERRULE_PC_TO_PREFIX "${FERRULE_PC_TO_PREFIX}")
foreach(library sill loom)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/templates/ferrule-${library}.pc.in
                 ${CMAKE_BINARY_DIR}/package/ferrule-${library}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/package/ferrule-${library}.pc
          DESTINATION ${FERRULE_INSTALL_LIBDIR}/pkgconfig COMPONENT sdk)
endforeach()
