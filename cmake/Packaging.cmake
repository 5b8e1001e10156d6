# plugin_zip: the plug-in folder as a host installs it, zipped: ferrule/ with the plug-in
# module (ferrule.dll on Windows), its two GUI descriptions and, on Windows, the mingw runtime
# DLLs it imports, for a host that has none of its own. The host libraries (sill, loom) belong
# to the host and are not in it.
# Made by every build: <build dir>/ferrule-plugin-<version>-<platform>.zip (target plugin_zip),
# win64 for the mingw-w64 build, win64-msvc for the Microsoft-ABI one (which needs no runtime
# DLL), linux-x86_64 for a native build.
if(FERRULE_MSVC_ABI)
  set(plugin_zip_platform win64-msvc)
elseif(WIN32)
  set(plugin_zip_platform win64)
else()
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" plugin_zip_platform)
endif()
set(plugin_zip_file
    ${CMAKE_BINARY_DIR}/ferrule-plugin-${PROJECT_VERSION}-${plugin_zip_platform}.zip)
get_filename_component(plugin_zip_parent ${FERRULE_PLUGIN_DIR} DIRECTORY)
get_filename_component(plugin_zip_folder ${FERRULE_PLUGIN_DIR} NAME)

# The runtime DLLs are copied into a folder of their own, laid out as in the zip, so that the
# build's plug-in folder holds what the build made and nothing else.
set(plugin_zip_stage ${CMAKE_BINARY_DIR}/plugin_zip)
set(runtime_entries "")
set(runtime_copies "")
foreach(dll_path IN LISTS FERRULE_MINGW_RUNTIME_DLLS)
  get_filename_component(dll ${dll_path} NAME)
  list(APPEND runtime_entries ${plugin_zip_folder}/${dll})
  list(APPEND runtime_copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dll_path}
       ${plugin_zip_stage}/${plugin_zip_folder}/${dll})
endforeach()

add_custom_command(
  OUTPUT ${plugin_zip_file}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${plugin_zip_file} ${plugin_zip_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${plugin_zip_stage}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${plugin_zip_parent}/${plugin_zip_folder}
          ${plugin_zip_stage}/${plugin_zip_folder}
  ${runtime_copies}
  COMMAND ${CMAKE_COMMAND} -E chdir ${plugin_zip_stage}
          ${CMAKE_COMMAND} -E tar cf ${plugin_zip_file} --format=zip --
          ${plugin_zip_folder}/$<TARGET_FILE_NAME:ferrule>
          ${plugin_zip_folder}/ferrule.xml
          ${plugin_zip_folder}/ferrule_packetizer.xml
          ${runtime_entries}
  DEPENDS ferrule ferrule_resources ${CMAKE_SOURCE_DIR}/resources/ferrule.xml
          ${CMAKE_SOURCE_DIR}/resources/ferrule_packetizer.xml ${FERRULE_MINGW_RUNTIME_DLLS}
  COMMENT "Zipping the plug-in folder into ${plugin_zip_file}")
add_custom_target(plugin_zip ALL DEPENDS ${plugin_zip_file})
set(FERRULE_PLUGIN_ZIP ${plugin_zip_file} CACHE INTERNAL "The zipped plug-in folder")
list(TRANSFORM runtime_entries PREPEND "|" OUTPUT_VARIABLE runtime_listing)
string(REPLACE ";" "" runtime_listing "${runtime_listing}")
set(FERRULE_PLUGIN_ZIP_RUNTIME "${runtime_listing}" CACHE INTERNAL
    "The runtime DLLs in the zipped plug-in folder, each after a |")
