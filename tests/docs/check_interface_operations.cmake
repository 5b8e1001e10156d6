# Fails when a virtual operation that an SDK header declares is missing from the interface
# reference.
#
#   cmake -DHEADERS=<host/include> -DDOC=<docs/interfaces.md> -P check_interface_operations.cmake
#
# Every header in HEADERS/sdk, sill and loom is read. An operation is a member declared
# `virtual` or `override` (destructors included, as ~Class) of a class or struct that starts
# at the beginning of a line. The reference has a section per class, headed "## `Class`",
# and names each operation in it as `Name(...)`.
cmake_minimum_required(VERSION 3.25)

file(READ "${DOC}" doc)

# The section of `class_name` in the reference, up to the next heading of its level.
function(doc_section class_name out)
  string(FIND "${doc}" "\n## `${class_name}`" start)
  if(start EQUAL -1)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  math(EXPR start "${start} + 1")
  string(SUBSTRING "${doc}" ${start} -1 rest)
  string(FIND "${rest}" "\n## " end)
  string(SUBSTRING "${rest}" 0 ${end} section)
  set(${out} "${section}" PARENT_SCOPE)
endfunction()

# The operations that the classes of header text `text` declare, as "Class:Name" entries.
function(declared_operations text out)
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  # Make the text a CMake list of class bodies: the language's own ';', brackets and
  # backslashes would otherwise split or escape it.
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE ";" "@" text "${text}")
  string(REPLACE "[" "<" text "${text}")
  string(REPLACE "]" ">" text "${text}")
  string(REGEX REPLACE "\n(class|struct) " "\n;\\1 " text "${text}")
  set(found "")
  foreach(body IN LISTS text)
    if(NOT body MATCHES "^\n?(class|struct) +([A-Z]+_API +)?([A-Za-z_][A-Za-z0-9_]*)")
      continue()
    endif()
    set(class_name "${CMAKE_MATCH_3}")
    string(REGEX MATCHALL "virtual[^@{(]*\\(" virtuals "${body}")
    foreach(declaration IN LISTS virtuals)
      string(REGEX MATCH "(~?[A-Za-z_][A-Za-z0-9_]*)[ \t\n]*\\($" name "${declaration}")
      list(APPEND found "${class_name}:${CMAKE_MATCH_1}")
    endforeach()
    string(REGEX MATCHALL "~?[A-Za-z_][A-Za-z0-9_]*\\([^@{()]*\\)[^@{()]*override" overrides
           "${body}")
    foreach(declaration IN LISTS overrides)
      string(REGEX MATCH "^(~?[A-Za-z_][A-Za-z0-9_]*)" name "${declaration}")
      list(APPEND found "${class_name}:${CMAKE_MATCH_1}")
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(operations "")
foreach(folder sdk sill loom)
  file(GLOB headers "${HEADERS}/${folder}/*.h")
  if(NOT headers)
    message(FATAL_ERROR "no headers in ${HEADERS}/${folder}")
  endif()
  foreach(header IN LISTS headers)
    file(READ "${header}" text)
    declared_operations("${text}" declared)
    list(APPEND operations ${declared})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES operations)
# A reader that finds nothing would pass every reference: the headers do declare operations.
if(NOT operations)
  message(FATAL_ERROR "no virtual operation found in the headers under ${HEADERS}")
endif()

set(missing "")
foreach(operation IN LISTS operations)
  string(REPLACE ":" ";" parts "${operation}")
  list(GET parts 0 class_name)
  list(GET parts 1 name)
  doc_section("${class_name}" section)
  if(section STREQUAL "")
    string(APPEND missing "  ${class_name}::${name} (no section \"## `${class_name}`\")\n")
  else()
    string(FIND "${section}" "`${name}(" at)
    if(at EQUAL -1)
      string(APPEND missing "  ${class_name}::${name}\n")
    endif()
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${DOC} lacks these operations of the SDK headers:\n${missing}")
endif()
list(LENGTH operations count)
message(STATUS "${count} operations of the SDK headers, each in ${DOC}")
