# Checks the shared libraries a program names (its ELF NEEDED entries).
#
#   cmake -DOBJDUMP=<objdump> -DPROGRAM=<file> [-DFORBIDDEN=<regex>] [-DREQUIRED=<regex>]
#         -P check_needed_libraries.cmake
#
# Fails when a NEEDED entry matches FORBIDDEN, when none matches REQUIRED, or when the
# program names no library at all (the listing was not understood).
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed (${status})")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" entries "${listing}")
list(TRANSFORM entries REPLACE "NEEDED +" "")
if(NOT entries)
  message(FATAL_ERROR "${PROGRAM} names no shared library: the listing was not understood")
endif()
set(required_found FALSE)
foreach(library IN LISTS entries)
  if(DEFINED FORBIDDEN AND library MATCHES "${FORBIDDEN}")
    message(FATAL_ERROR "${PROGRAM} needs ${library}")
  endif()
  if(DEFINED REQUIRED AND library MATCHES "${REQUIRED}")
    set(required_found TRUE)
  endif()
endforeach()
if(DEFINED REQUIRED AND NOT required_found)
  message(FATAL_ERROR "${PROGRAM} needs no library matching ${REQUIRED}: ${entries}")
endif()
