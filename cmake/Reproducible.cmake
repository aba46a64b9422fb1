# The same sources give the same bytes, whatever folder they are built in
# and whenever: no build paths in the objects, no time stamps in the images.
# For the whole Windows tree, before its targets (native trees keep full
# paths for their debuggers).
include_guard(GLOBAL)

function(vardigo_reproducible_build)
  if(NOT MINGW)
    return()
  endif()
  # __FILE__ and the like name paths relative to the source tree.
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                      -ffile-prefix-map=${PROJECT_BINARY_DIR}/=
                      -Wdate-time)
  # GNU ld writes the link's time into a PE header unless told not to.
  add_link_options(-Wl,--no-insert-timestamp)
endfunction()
