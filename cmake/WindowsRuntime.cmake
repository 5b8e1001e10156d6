# A Windows build ships the mingw runtime DLLs beside its programs (bin/): C++ objects and
# exceptions cross DLL boundaries here, so every module must share one runtime. Their paths
# are in FERRULE_MINGW_RUNTIME_DLLS (the plug-in zip carries them too).
set(FERRULE_MINGW_RUNTIME_DLLS "")
if(NOT MINGW)
  return()
endif()

foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${dll_path}" OR NOT EXISTS "${dll_path}")
    message(FATAL_ERROR "The mingw runtime ${dll} was not found (${CMAKE_CXX_COMPILER})")
  endif()
  file(COPY ${dll_path} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  install(FILES ${dll_path} DESTINATION ${FERRULE_INSTALL_BINDIR} COMPONENT runtime)
  list(APPEND FERRULE_MINGW_RUNTIME_DLLS ${dll_path})
endforeach()
