# Warnings for our own targets only; third-party code keeps its own.
# VARDIGO_WERROR (CI turns it on) makes them errors.
function(vardigo_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive- $<$<BOOL:${VARDIGO_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                                             $<$<BOOL:${VARDIGO_WERROR}>:-Werror>)
  endif()
endfunction()
