# The Microsoft-ABI build's ferrule-host.exe: the command line built by mingw-w64 in a build of
# its own (cmake/FrontEndOnly.cmake), linked to this build's session engine and put into bin/
# beside it, sill.dll and loom.dll, so that the host runs the Microsoft-ABI plug-in. Rebuilt
# with every build of this one (its own build decides what is out of date).
include(ExternalProject)
set(front_end_build ${CMAKE_BINARY_DIR}/front_end)
ExternalProject_Add(ferrule_front_end
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${front_end_build}
  CMAKE_ARGS -G Ninja
             -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
             -DCMAKE_BUILD_TYPE=Release
             -DFERRULE_WERROR=${FERRULE_WERROR}
             -DFERRULE_FRONT_END_ENGINE=$<TARGET_FILE:ferrule_engine>
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${front_end_build} --target ferrule-host
  BUILD_BYPRODUCTS ${front_end_build}/bin/ferrule-host.exe
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  DEPENDS ferrule_engine)
set(FERRULE_FRONT_END_PROGRAM ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/ferrule-host.exe)
add_custom_command(
  OUTPUT ${FERRULE_FRONT_END_PROGRAM}
  COMMAND ${CMAKE_COMMAND} -E copy ${front_end_build}/bin/ferrule-host.exe
          ${FERRULE_FRONT_END_PROGRAM}
  DEPENDS ${front_end_build}/bin/ferrule-host.exe
  COMMENT "Putting the command line beside the session engine")
# The program runs the plug-in folder and the string table of this build.
add_custom_target(ferrule-host ALL DEPENDS ${FERRULE_FRONT_END_PROGRAM})
add_dependencies(ferrule-host sill loom ferrule ferrule_resources)
