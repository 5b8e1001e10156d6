# cmake -DHOST=ferrule-host -DPLUGIN_DIR=DIR [-DEMULATOR=...] -P run_session.cmake, in this
# folder: session.txt over clip.xml run by HOST on the plug-in folder DIR; its output must be
# session.expected, byte for byte.
execute_process(COMMAND ${EMULATOR} "${HOST}" --plugin-dir "${PLUGIN_DIR}" --plugin clip
                        --settings clip.xml session.txt
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ session.expected expected)
string(REPLACE "\r\n" "\n" out "${out}")
if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "ferrule-host session.txt: status ${status}\n${err}\n--- expected\n"
                      "${expected}--- actual\n${out}")
endif()
