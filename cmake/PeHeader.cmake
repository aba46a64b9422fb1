# The PE header of a 32-bit Windows program as a security review expects it
# (tests/exe/check_pe_header.cmake holds it).
include_guard(GLOBAL)

# NX compatible; dynamic base, with the relocations that lets the loader move
# it; no SEH handlers (the image installs none: the compiler's exceptions are
# DWARF tables, and the check looks for stores to fs:[0]); terminal-server
# aware. GNU ld 2.40 sets the first two by default; written
# out here so an older one does too.
function(vardigo_hardened_pe_header target)
  if(NOT MINGW)
    return()
  endif()
  target_link_options(${target} PRIVATE -Wl,--nxcompat -Wl,--dynamicbase -Wl,--no-seh
                                        -Wl,--tsaware)
endfunction()
