# What the install carries for a reader without the source, in share/doc/ferrule/:
#   LICENSE, README.md, CHANGELOG.md; docs/ (the Markdown and its pictures); examples/ (the
#   settings record, the session script and both plug-in templates). On Linux also Debian's
#   copyright and changelog.gz, which the DEB needs. The Windows host zip takes LICENSE and the
#   example record and script (examples\movie.xml, examples\session.txt).
set(FERRULE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/ferrule)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${FERRULE_INSTALL_DOCDIR} COMPONENT runtime)
if(WIN32)
  install(FILES ${CMAKE_SOURCE_DIR}/examples/movie.xml ${CMAKE_SOURCE_DIR}/examples/session.txt
          DESTINATION ${FERRULE_INSTALL_DOCDIR}/examples COMPONENT runtime)
  return()
endif()
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${FERRULE_INSTALL_DOCDIR} COMPONENT runtime)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${FERRULE_INSTALL_DOCDIR}/docs
        COMPONENT runtime FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${FERRULE_INSTALL_DOCDIR}/examples
        COMPONENT runtime)

# Debian's copyright (the machine-readable form over LICENSE) and changelog.gz (a native
# package's changelog, dated by SOURCE_DATE_EPOCH when set, so that packages can be rebuilt
# byte for byte).
file(READ ${CMAKE_SOURCE_DIR}/LICENSE license_text)
string(REGEX REPLACE "\n+$" "" license_text "${license_text}")
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REGEX REPLACE "\n" "\n " FERRULE_LICENSE_BODY "${license_text}")
string(TIMESTAMP FERRULE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(VERSION ${PROJECT_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/cmake/templates/debian-copyright
               ${CMAKE_BINARY_DIR}/package/doc/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/templates/debian-changelog
               ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
find_program(FERRULE_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/doc/changelog.gz
  COMMAND ${FERRULE_GZIP} -9nc ${CMAKE_BINARY_DIR}/package/changelog
          > ${CMAKE_BINARY_DIR}/package/doc/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/package/changelog
  COMMENT "Compressing the Debian changelog")
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/package/doc/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/package/doc/copyright ${CMAKE_BINARY_DIR}/package/doc/changelog.gz
        DESTINATION ${FERRULE_INSTALL_DOCDIR} COMPONENT runtime)
