# ferrule-host serve without ferrule-serve beside it: a clear message and exit status 1.
#
#   cmake -DHOST=<ferrule-host> -DWORK_DIR=<scratch folder> -P check_serve_missing.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY ${HOST} DESTINATION ${WORK_DIR})
get_filename_component(host_name ${HOST} NAME)
execute_process(COMMAND ${WORK_DIR}/${host_name} serve --port 0
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 10)
set(expected "ferrule-host: cannot start \"${WORK_DIR}/ferrule-serve\": No such file or directory\n")
if(NOT status EQUAL 1 OR NOT out STREQUAL "" OR NOT err STREQUAL expected)
  message(FATAL_ERROR "status ${status}, stdout \"${out}\", stderr \"${err}\"; "
                      "expected status 1 and stderr \"${expected}\"")
endif()
