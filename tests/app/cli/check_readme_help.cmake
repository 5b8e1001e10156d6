# The help texts in the README are those the programs print: each code block that opens with
# the line "$ ferrule-host ARGS" holds exactly what that prints. ferrule-serve -h prints what
# ferrule-host serve -h does.
#
#   cmake -DHOST=<ferrule-host> -DSERVE=<ferrule-serve> -DREADME=<README.md>
#         -P check_readme_help.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${README}" readme)
set(fence "```")
set(failures "")
foreach(command "--help" "serve -h" "validate -h")
  set(opening "${fence}\n$ ferrule-host ${command}\n")
  string(FIND "${readme}" "${opening}" start)
  if(start EQUAL -1)
    string(APPEND failures "README has no block opening with \"$ ferrule-host ${command}\"\n")
    continue()
  endif()
  string(LENGTH "${opening}" opening_length)
  math(EXPR start "${start} + ${opening_length}")
  string(SUBSTRING "${readme}" ${start} -1 rest)
  string(FIND "${rest}" "${fence}" end)
  string(SUBSTRING "${rest}" 0 ${end} block)

  separate_arguments(args UNIX_COMMAND "${command}")
  execute_process(COMMAND "${HOST}" ${args} OUTPUT_VARIABLE printed RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(APPEND failures "ferrule-host ${command} exited ${status}\n")
  elseif(NOT printed STREQUAL block)
    string(APPEND failures "README's \"ferrule-host ${command}\" differs:\n"
           "--- README\n${block}--- printed\n${printed}--- end\n")
  endif()
endforeach()

execute_process(COMMAND "${HOST}" serve -h OUTPUT_VARIABLE host_serve)
execute_process(COMMAND "${SERVE}" -h OUTPUT_VARIABLE serve_program)
if(NOT host_serve STREQUAL serve_program)
  string(APPEND failures "ferrule-serve -h differs from ferrule-host serve -h:\n"
         "--- ferrule-host serve -h\n${host_serve}--- ferrule-serve -h\n${serve_program}--- end\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
