# Sessions with --format json, read by check_json_output.py (Python's json module, the
# records' text form through xml.etree, the golden text output), for every build that has
# ferrule-host. Like golden_sessions.cmake, it takes script_emulator and script_host.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
if(DEFINED script_host)
  set(json_host ${script_host})
else()
  set(json_host $<TARGET_FILE:ferrule-host>)
endif()
set(json_scripts ${CMAKE_SOURCE_DIR}/tests/scripts)

# ferrule_json_test(NAME SCRIPT [EXPECTED file] [EXIT n] [ARGS a b ...])
function(ferrule_json_test name script)
  cmake_parse_arguments(ARG "" "EXPECTED;EXIT" "ARGS" ${ARGN})
  set(options "")
  if(ARG_EXPECTED)
    list(APPEND options --expected ${ARG_EXPECTED})
  endif()
  if(ARG_EXIT)
    list(APPEND options --exit ${ARG_EXIT})
  endif()
  add_test(NAME script.${name}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/app/run/check_json_output.py
            --host ${json_host} "--emulator=${script_emulator}" --script ${script} ${options}
            -- ${ARG_ARGS})
endfunction()

# Every kind of object, and the text they stand for equal to the golden text.
ferrule_json_test(json_output ${json_scripts}/json_session.txt
  EXPECTED ${json_scripts}/json_session.expected ARGS --flags 0x4 --settings records/tracks.xml)
# FourCCs and a float of no exact binary form (mfps="29.97").
ferrule_json_test(json_fourcc_and_float ${json_scripts}/compressor_clears_packetizer.txt
  EXPECTED ${json_scripts}/compressor_clears_packetizer.expected
  ARGS --settings ../../examples/movie.xml)
# A line that does not parse: the file is refused before its first line runs, with the
# error as the only object.
ferrule_json_test(json_refused_script ${json_scripts}/error_unknown_action.txt EXIT 2)
# A line that fails as it runs: the lines before it gave their objects, then the error.
ferrule_json_test(json_error_while_running ${json_scripts}/error_no_panel.txt EXIT 2)
# Each way the session fails before the script starts: one error object of line 0, the
# only object, with the message of standard error.
ferrule_json_test(json_settings_unreadable ${json_scripts}/json_session.txt EXIT 2
  ARGS --settings no_such_settings.xml)
ferrule_json_test(json_settings_malformed ${json_scripts}/json_session.txt EXIT 2
  ARGS --settings records/malformed.xml)
ferrule_json_test(json_script_missing ${json_scripts}/no_such_script.txt EXIT 2)
ferrule_json_test(json_script_is_settings ${json_scripts}/records/malformed.xml EXIT 2)
ferrule_json_test(json_plugin_folder_missing ${json_scripts}/json_session.txt EXIT 1
  ARGS --plugin-dir no_such_folder)
ferrule_json_test(json_plugin_folder_empty ${json_scripts}/json_session.txt EXIT 1
  ARGS --plugin-dir records)
