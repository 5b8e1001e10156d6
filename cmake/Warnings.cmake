# Warnings stay at zero with -Wall -Wextra.
function(ferrule_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
