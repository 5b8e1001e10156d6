# cmake -DINFO=PROGRAM -DPLUGIN_DIR=DIR -DCOPY=DIR [-DEMULATOR=a|b] -P copied_plugin_folder.cmake:
# copies the plug-in folder elsewhere, as a user installs it, and runs ferrule-info on the copy;
# it must load the plug-in from there (the host's libraries come with the program).
file(REMOVE_RECURSE "${COPY}")
file(COPY "${PLUGIN_DIR}/" DESTINATION "${COPY}")
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} "${INFO}" --plugin-dir "${COPY}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${COPY}")
if(NOT status EQUAL 0 OR NOT out MATCHES "moXIExportGUI: found")
  message(FATAL_ERROR "ferrule-info on a copied plug-in folder: status ${status}\n${out}${err}")
endif()
