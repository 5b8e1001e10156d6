# Runs one scripted ferrule-host session and compares it with its golden files.
#
#   cmake -DHOST=<ferrule-host> [-DEMULATOR=<a|b|...>] -DSCRIPT=<dir/name.txt>
#         [-DEXPECTED=<stdout file>] [-DEXPECTED_STDERR=<stderr file>] [-DARGS=<a|b|...>]
#         -P run_script_test.cmake
#
# The host runs in the script's folder with the script's bare name, so that messages and
# relative files read the same everywhere. EXPECTED defaults to dir/name.expected, and
# EXPECTED_STDERR to dir/name.stderr (when that file is missing, standard error must be
# empty). Line endings aside, both must match byte for byte. Comment lines of the script set
# the command line and the exit status:
#   # args: A B ...   arguments before the script name (after ARGS)
#   # argv: A B ...   the whole argument list instead; a "-" in it feeds the script on stdin
#   # exit: N         the expected exit status (default 0)
cmake_minimum_required(VERSION 3.25)

get_filename_component(work_dir "${SCRIPT}" DIRECTORY)
get_filename_component(script_name "${SCRIPT}" NAME)
get_filename_component(case_name "${SCRIPT}" NAME_WE)
if(NOT DEFINED EXPECTED)
  set(EXPECTED "${work_dir}/${case_name}.expected")
endif()
if(NOT DEFINED EXPECTED_STDERR)
  set(EXPECTED_STDERR "${work_dir}/${case_name}.stderr")
endif()
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" args "${ARGS}")

# The header lines of the script.
set(expected_status 0)
set(whole_argv FALSE)
file(STRINGS "${SCRIPT}" header_lines REGEX "^# (args|argv|exit):")
foreach(line IN LISTS header_lines)
  string(REGEX REPLACE "^# (args|argv|exit):[ \t]*" "" value "${line}")
  string(STRIP "${value}" value)
  separate_arguments(words UNIX_COMMAND "${value}")
  if(line MATCHES "^# args:")
    list(APPEND args ${words})
  elseif(line MATCHES "^# argv:")
    set(whole_argv TRUE)
    set(args ${words})
  else()
    set(expected_status "${value}")
  endif()
endforeach()
set(input_option "")
if(whole_argv)
  if("-" IN_LIST args)
    set(input_option INPUT_FILE "${SCRIPT}")
  endif()
else()
  list(APPEND args "${script_name}")
endif()

execute_process(
  COMMAND ${emulator} "${HOST}" ${args}
  WORKING_DIRECTORY "${work_dir}"
  ${input_option}
  OUTPUT_VARIABLE actual_stdout
  ERROR_VARIABLE actual_stderr
  RESULT_VARIABLE actual_status)

function(read_expected path out)
  set(text "")
  if(EXISTS "${path}")
    file(READ "${path}" text)
  endif()
  string(REPLACE "\r\n" "\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

read_expected("${EXPECTED}" expected_stdout)
read_expected("${EXPECTED_STDERR}" expected_stderr)
string(REPLACE "\r\n" "\n" actual_stdout "${actual_stdout}")
string(REPLACE "\r\n" "\n" actual_stderr "${actual_stderr}")

set(failures "")
if(NOT actual_status STREQUAL expected_status)
  string(APPEND failures "exit status ${actual_status}, expected ${expected_status}\n")
endif()
if(NOT actual_stdout STREQUAL expected_stdout)
  string(APPEND failures "standard output differs from ${EXPECTED}:\n"
         "--- expected\n${expected_stdout}--- actual\n${actual_stdout}--- end\n")
endif()
if(NOT actual_stderr STREQUAL expected_stderr)
  string(APPEND failures "standard error differs from ${EXPECTED_STDERR}:\n"
         "--- expected\n${expected_stderr}--- actual\n${actual_stderr}--- end\n")
endif()
if(failures)
  message(FATAL_ERROR "${script_name} (${args}):\n${failures}")
endif()
