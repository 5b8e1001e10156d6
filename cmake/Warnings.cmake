# Warnings stay at zero with -Wall -Wextra -Wshadow; FERRULE_WERROR (CI) makes each an error.
function(ferrule_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
  if(FERRULE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
