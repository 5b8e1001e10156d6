# One run of ferrule-info: its exit status and what it prints on standard output and error.
#
#   cmake -DINFO=<ferrule-info> [-DEMULATOR=<a|b|...>] [-DARGS=<a|b|...>] -DEXIT=<status>
#         [-DOUT=<regex>] [-DERR=<regex>] -P check_info_run.cmake
#
# A missing OUT or ERR means that output must be empty.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${emulator} "${INFO}" ${args}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
string(REPLACE "\r\n" "\n" out "${out}")
string(REPLACE "\r\n" "\n" err "${err}")
set(failures "")
if(NOT status STREQUAL EXIT)
  string(APPEND failures "exit status ${status}, not ${EXIT}\n")
endif()
foreach(stream out err)
  string(TOUPPER ${stream} name)
  if(DEFINED ${name} AND NOT "${${stream}}" MATCHES "${${name}}")
    string(APPEND failures "std${stream} does not match \"${${name}}\"\n")
  elseif(NOT DEFINED ${name} AND NOT "${${stream}}" STREQUAL "")
    string(APPEND failures "std${stream} is not empty\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "ferrule-info ${ARGS}:\n${failures}--- stdout\n${out}--- stderr\n${err}")
endif()
