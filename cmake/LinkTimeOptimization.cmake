# ferrule_link_time_optimization(TARGET): a release build of the shared library TARGET is
# optimised across its source files at link time, where the toolchain supports it, so that
# small functions of one file (a record's allocation, a string's copy) are inlined into
# another's. On ELF platforms only, beside the other ELF build flags (LocalBinding.cmake).
include(CheckIPOSupported)
check_ipo_supported(RESULT FERRULE_HAS_IPO OUTPUT ipo_output LANGUAGES CXX)
function(ferrule_link_time_optimization target)
  if(WIN32 OR NOT FERRULE_HAS_IPO)
    return()
  endif()
  set_property(TARGET ${target} PROPERTY INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)
endfunction()
