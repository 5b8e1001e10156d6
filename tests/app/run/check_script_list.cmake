# cmake -DFOLDER=dir -DLISTED=a|b|c -P check_script_list.cmake: fails when FOLDER holds a
# NAME.txt that LISTED leaves out, so that a new golden session cannot go unrun.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" listed "${LISTED}")
file(GLOB scripts RELATIVE ${FOLDER} ${FOLDER}/*.txt)
set(unlisted "")
foreach(script IN LISTS scripts)
  string(REGEX REPLACE "\\.txt$" "" name ${script})
  if(NOT name IN_LIST listed)
    list(APPEND unlisted ${script})
  endif()
endforeach()
if(unlisted)
  message(FATAL_ERROR "${FOLDER} holds scripts no test runs: ${unlisted} "
                      "(list them in tests/app/run/CMakeLists.txt)")
endif()
