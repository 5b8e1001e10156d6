# cmake -DMODULE=FILE -DNM=nm -DOBJDUMP=objdump -DWINDOWS=ON|OFF -P ferrulePluginExports.cmake:
# fails when the plug-in module FILE exports a symbol other than its three entry points (a
# leaked symbol would clash with the host's or another plug-in's). A missing entry point is
# left to `ferrule-host validate`, which names it.
set(entry_points sparPlugin_Startup sparPlugin_QueryInterface sparPlugin_Shutdown)
if(WINDOWS)
  execute_process(COMMAND "${OBJDUMP}" -p "${MODULE}" RESULT_VARIABLE status
                  OUTPUT_VARIABLE listing ERROR_VARIABLE error)
  # The export name table: GNU objdump's "[Ordinal/Name Pointer] Table" with "\t[   0] name"
  # lines, or llvm-objdump's "Export Table:" with "  1  0x1000  name" lines.
  set(names "")
  foreach(heading "[Ordinal/Name Pointer] Table" "Export Table:")
    string(FIND "${listing}" "${heading}" start)
    if(start EQUAL -1)
      continue()
    endif()
    string(SUBSTRING "${listing}" ${start} -1 table)
    string(REGEX MATCHALL "\n[ \t]*(\\[ *[0-9]+\\]|[0-9]+ +0x[0-9a-fA-F]+) +[^ \r\n]+" lines
           "${table}")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE ".* " "" line "${line}")
      list(APPEND names "${line}")
    endforeach()
  endforeach()
else()
  execute_process(COMMAND "${NM}" -D --defined-only --format=posix "${MODULE}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE error)
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE " .*" "" line "${line}")
    list(APPEND names "${line}")
  endforeach()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot list the exports of ${MODULE}: ${error}")
endif()
set(extra ${names})
list(REMOVE_ITEM extra ${entry_points})
if(extra)
  list(JOIN extra ", " extra)
  message(FATAL_ERROR "${MODULE} exports more than its entry points: ${extra} (give the "
                      "plug-in's own symbols hidden visibility)")
endif()
