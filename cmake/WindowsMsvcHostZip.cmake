# ferrule-host-<version>-win64-msvc.zip (target host_zip): the reference host of the
# Microsoft-ABI build laid out as the mingw-w64 host zip is, from the build tree: the command
# line (cmake/FrontEnd.cmake), the session engine, sill.dll, loom.dll, the plug-in folder,
# the string table, a README.txt, and LICENSE with the example record and script in
# share/doc/ferrule/, as the mingw-w64 host zip carries them.
set(host_zip_name ferrule-host-${PROJECT_VERSION}-win64-msvc)
set(host_zip_file ${CMAKE_BINARY_DIR}/${host_zip_name}.zip)
set(host_zip_stage ${CMAKE_BINARY_DIR}/host_zip)
set(VERSION ${PROJECT_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/cmake/templates/windows-msvc-host-README.txt
               ${host_zip_stage}/README.txt @ONLY NEWLINE_STYLE CRLF)
set(plugin_folder ${FERRULE_INSTALL_PLUGINDIR})
set(host_zip_files
  ${FERRULE_INSTALL_BINDIR}/ferrule-host.exe
  ${FERRULE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:ferrule_engine>
  ${FERRULE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:sill>
  ${FERRULE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:loom>
  ${plugin_folder}/$<TARGET_FILE_NAME:ferrule>
  ${plugin_folder}/ferrule.xml
  ${plugin_folder}/ferrule_packetizer.xml
  ${FERRULE_INSTALL_DATADIR}/loom_strings.xml)
set(copies "")
foreach(file IN LISTS host_zip_files)
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/${file}
       ${host_zip_stage}/${host_zip_name}/${file})
endforeach()
set(doc_folder share/doc/ferrule)
foreach(file IN ITEMS LICENSE examples/movie.xml examples/session.txt)
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${file}
       ${host_zip_stage}/${host_zip_name}/${doc_folder}/${file})
  list(APPEND host_zip_files ${doc_folder}/${file})
endforeach()
list(TRANSFORM host_zip_files PREPEND ${host_zip_name}/ OUTPUT_VARIABLE zip_entries)
add_custom_command(
  OUTPUT ${host_zip_file}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${host_zip_file} ${host_zip_stage}/${host_zip_name}
  ${copies}
  COMMAND ${CMAKE_COMMAND} -E copy ${host_zip_stage}/README.txt
          ${host_zip_stage}/${host_zip_name}/README.txt
  COMMAND ${CMAKE_COMMAND} -E chdir ${host_zip_stage}
          ${CMAKE_COMMAND} -E tar cf ${host_zip_file} --format=zip --
          ${host_zip_name}/README.txt ${zip_entries}
  DEPENDS ${FERRULE_FRONT_END_PROGRAM} ferrule_engine sill loom ferrule ferrule_resources
          ${host_zip_stage}/README.txt
  COMMENT "Zipping the reference host into ${host_zip_file}")
add_custom_target(host_zip ALL DEPENDS ${host_zip_file})
set(FERRULE_HOST_ZIP ${host_zip_file} CACHE INTERNAL "The zipped reference host")
