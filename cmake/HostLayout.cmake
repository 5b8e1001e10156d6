# ferrule_host_layout_definitions(TARGET): the plug-in folder and the data folder relative to
# the programs' folder, as loader/host_layout.cpp reads them, given to TARGET's sources.
function(ferrule_host_layout_definitions target)
  file(RELATIVE_PATH bin_to_plugin ${CMAKE_BINARY_DIR}/${FERRULE_INSTALL_BINDIR}
       ${CMAKE_BINARY_DIR}/${FERRULE_INSTALL_PLUGINDIR})
  file(RELATIVE_PATH bin_to_data ${CMAKE_BINARY_DIR}/${FERRULE_INSTALL_BINDIR}
       ${CMAKE_BINARY_DIR}/${FERRULE_INSTALL_DATADIR})
  target_compile_definitions(${target} PRIVATE
    FERRULE_PLUGIN_DIR_FROM_PROGRAM="${bin_to_plugin}"
    FERRULE_DATA_DIR_FROM_PROGRAM="${bin_to_data}")
endfunction()
