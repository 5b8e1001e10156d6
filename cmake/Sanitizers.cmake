# FERRULE_SANITIZERS: sanitizers for every target of the build (a list: address, undefined,
# thread, leak). Every report is fatal: nothing recovers and goes on.
set(FERRULE_SANITIZERS "" CACHE STRING "Sanitizers for the whole build, e.g. address;undefined")

if(FERRULE_SANITIZERS)
  list(JOIN FERRULE_SANITIZERS "," ferrule_sanitizer_list)
  add_compile_options(-fsanitize=${ferrule_sanitizer_list} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${ferrule_sanitizer_list})
endif()
