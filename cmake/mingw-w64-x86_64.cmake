# Cross build for Windows x86-64 with mingw-w64, posix thread model
# (Debian: g++-mingw-w64-x86-64-posix). Test programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FERRULE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FERRULE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FERRULE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${FERRULE_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${FERRULE_MINGW_TRIPLE}-objdump CACHE FILEPATH "objdump for PE files")

# Headers and libraries come from the mingw-w64 sysroot only; programs from the build host.
set(CMAKE_FIND_ROOT_PATH /usr/${FERRULE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest and gtest discovery start Windows programs through cmake/wine-run, which runs Wine
# quietly (WINEDEBUG=-all,err+virtual) in the build's own prefix unless the environment names
# others.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CMAKE_BINARY_DIR}/wineprefix)
