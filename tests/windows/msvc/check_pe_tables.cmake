# cmake -DOBJDUMP=... -DBIN_DIR=... -DPLUGIN_DIR=... -P check_pe_tables.cmake: fails unless
# ferrule.dll imports nothing but system DLLs, sill.dll and loom.dll (no C++ runtime DLL),
# and unless every name sill.dll and loom.dll export is mangled the Microsoft way ("?...") and
# names no standard-library type, whose layout differs between standard libraries.

cmake_minimum_required(VERSION 3.25)

# The system DLLs a module of this build may import.
set(system_dlls kernel32.dll ucrtbase.dll vcruntime140.dll shlwapi.dll)

function(read_pe_tables file out)
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE tables RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${file} failed")
  endif()
  set(${out} "${tables}" PARENT_SCOPE)
endfunction()

function(check_imports file allowed)
  read_pe_tables(${file} tables)
  string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${tables}")
  if(NOT lines)
    message(SEND_ERROR "${file}: no imports found")
  endif()
  foreach(line IN LISTS lines)
    string(REPLACE "DLL Name: " "" dll "${line}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST allowed)
      message(SEND_ERROR "${file} imports ${dll}")
    endif()
  endforeach()
endfunction()

# What a mangled name shows of a standard-library type: a name in namespace std ("@std@@"),
# libc++'s inline namespace ("__1@std") or a string class spelt out.
set(standard_library_marks "@std@@|__1@std|basic_string")

# The names in the export table: the lines "ordinal RVA name" after the header.
function(check_exports_mangled file)
  read_pe_tables(${file} tables)
  string(REGEX MATCH "Export Table:.*Ordinal +RVA +Name\n(.*)" section "${tables}")
  string(REGEX MATCHALL "\n? +[0-9]+ +0x[0-9a-f]+ +[^\n]+" rows "${CMAKE_MATCH_1}")
  if(NOT rows)
    message(SEND_ERROR "${file}: no exported names found")
  endif()
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "^\n? +[0-9]+ +0x[0-9a-f]+ +" "" name "${row}")
    if(NOT name MATCHES "^\\?")
      message(SEND_ERROR "${file} exports ${name}, not a Microsoft-mangled name")
    elseif(name MATCHES "${standard_library_marks}")
      message(SEND_ERROR "${file} exports ${name}, which names a standard-library type")
    endif()
  endforeach()
endfunction()

check_imports(${PLUGIN_DIR}/ferrule.dll "${system_dlls};sill.dll;loom.dll")
check_imports(${BIN_DIR}/loom.dll "${system_dlls};sill.dll")
check_imports(${BIN_DIR}/sill.dll "${system_dlls}")
check_exports_mangled(${BIN_DIR}/sill.dll)
check_exports_mangled(${BIN_DIR}/loom.dll)
