# cmake -DINFO=PROGRAM -DHOST=PROGRAM -DPLUGIN_DIR=DIR -DCOPY=DIR -DMODULE=FILE -DSOURCE_DIR=DIR
#       [-DEMULATOR=a|b] -P renamed_plugin_module.cmake:
# the plug-in's module copied under other names into a folder of another name. Alone there, it
# is the one that ferrule-info loads and names, and ferrule-host runs the example session with;
# beside a second module the folder is refused until --plugin picks one, for ferrule-info,
# a session and validate alike.
string(REPLACE "|" ";" emulator "${EMULATOR}")
get_filename_component(module_name "${MODULE}" NAME)
string(REGEX REPLACE "ferrule" "other" other_name "${module_name}")
string(REGEX REPLACE "ferrule" "second" second_name "${module_name}")
file(REMOVE_RECURSE "${COPY}")
file(COPY "${PLUGIN_DIR}/" DESTINATION "${COPY}")
file(RENAME "${COPY}/${module_name}" "${COPY}/${other_name}")

function(run_info expected_status expected_output)
  execute_process(COMMAND ${emulator} "${INFO}" --plugin-dir "${COPY}" ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status OR NOT "${out}${err}" MATCHES "${expected_output}")
    file(REMOVE_RECURSE "${COPY}")
    message(FATAL_ERROR "ferrule-info --plugin-dir COPY ${ARGN}: status ${status}, not "
                        "${expected_status} with \"${expected_output}\"\n${out}${err}")
  endif()
endfunction()

# run_example(MODULE ARGS...): ferrule-host runs the example session on the copy with ARGS.
# (Relative names: a Windows host takes an argument that starts with / for an option.)
function(run_example module)
  execute_process(COMMAND ${emulator} "${HOST}" --plugin-dir "${COPY}" ${ARGN}
                          --settings movie.xml session.txt
    WORKING_DIRECTORY "${SOURCE_DIR}/examples"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(READ "${SOURCE_DIR}/tests/scripts/example_session.expected" expected)
  string(REPLACE "\r\n" "\n" out "${out}")
  if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
    file(REMOVE_RECURSE "${COPY}")
    message(FATAL_ERROR "ferrule-host on ${module} ${ARGN}: status ${status}\n${out}${err}")
  endif()
endfunction()

run_info(0 "plug-in library: [^\n]*${other_name}\r?\nname: Name")
run_example(${other_name})

file(COPY_FILE "${COPY}/${other_name}" "${COPY}/${second_name}")
run_info(1 "holds several plug-in libraries \\(${other_name}, ${second_name}\\): choose one")
string(REGEX REPLACE "^lib|\\.(so|dll)$" "" second_base "${second_name}")
run_info(0 "plug-in library: [^\n]*${second_name}\r?\n" --plugin "${second_base}")
run_example(${second_name} --plugin "${second_base}")
# validate's checks run in child processes: they load the module the parent was told to.
execute_process(COMMAND ${emulator} "${HOST}" validate --plugin-dir "${COPY}"
                        --plugin "${second_base}" --only library.exports,object.interfaces
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "PASS library.exports [^:]*: ${second_name} exports")
  file(REMOVE_RECURSE "${COPY}")
  message(FATAL_ERROR "validate --plugin ${second_base}: status ${status}\n${out}${err}")
endif()
file(REMOVE_RECURSE "${COPY}")
