# plugin_zip: the plug-in folder as a host installs it, zipped: ferrule/ with the plug-in
# module (ferrule.dll on Windows) and its two GUI descriptions, nothing else. The host
# libraries (sill, loom) belong to the host and are not in it.
# Made by every build: <build dir>/ferrule-<version>-<platform>.zip (target plugin_zip).
if(WIN32)
  set(plugin_zip_platform win64)
else()
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" plugin_zip_platform)
endif()
set(plugin_zip_file ${CMAKE_BINARY_DIR}/ferrule-${PROJECT_VERSION}-${plugin_zip_platform}.zip)
get_filename_component(plugin_zip_parent ${FERRULE_PLUGIN_DIR} DIRECTORY)
get_filename_component(plugin_zip_folder ${FERRULE_PLUGIN_DIR} NAME)
add_custom_command(
  OUTPUT ${plugin_zip_file}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${plugin_zip_file}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${plugin_zip_file} --format=zip --
          ${plugin_zip_folder}/$<TARGET_FILE_NAME:ferrule>
          ${plugin_zip_folder}/ferrule.xml
          ${plugin_zip_folder}/ferrule_packetizer.xml
  WORKING_DIRECTORY ${plugin_zip_parent}
  DEPENDS ferrule ferrule_resources ${CMAKE_SOURCE_DIR}/resources/ferrule.xml
          ${CMAKE_SOURCE_DIR}/resources/ferrule_packetizer.xml
  COMMENT "Zipping the plug-in folder into ${plugin_zip_file}")
add_custom_target(plugin_zip ALL DEPENDS ${plugin_zip_file})
set(FERRULE_PLUGIN_ZIP ${plugin_zip_file} CACHE INTERNAL "The zipped plug-in folder")
