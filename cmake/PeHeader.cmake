# The PE header of a 32-bit Windows program as a security review expects it,
# and the test that holds it.
include_guard(GLOBAL)

# NX compatible; dynamic base, with the relocations that lets the loader move
# it; no SEH handlers (the image installs none: the compiler's exceptions are
# DWARF tables, and check_pe_header.cmake looks for stores to fs:[0]);
# terminal-server aware. GNU ld 2.40 sets the first two by default; written
# out here so an older one does too.
function(vardigo_hardened_pe_header target)
  if(NOT MINGW)
    return()
  endif()
  target_link_options(${target} PRIVATE -Wl,--nxcompat -Wl,--dynamicbase -Wl,--no-seh
                                        -Wl,--tsaware)
  if(VARDIGO_TESTS)
    # The link map (SmallExe.cmake) tells where the delay-load descriptors
    # are, whose slots must stay writable.
    set(map $<TARGET_PROPERTY:${target},VARDIGO_LINK_MAP>)
    add_test(NAME exe.${target}PeHeaderIsHardened
      COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DEXE=$<TARGET_FILE:${target}> -DMAP=${map}
              -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_pe_header.cmake)
    find_package(Python3 COMPONENTS Interpreter)
    get_target_property(delayed ${target} VARDIGO_DELAY_IMPORTS)
    if(Python3_FOUND AND delayed)
      add_test(NAME exe.${target}PeHeaderCheckRefusesReadOnlyDelaySlots
        COMMAND ${CMAKE_COMMAND} -DPYTHON=${Python3_EXECUTABLE} -DOBJDUMP=${CMAKE_OBJDUMP}
                -DEXE=$<TARGET_FILE:${target}> -DMAP=${map}
                -DCOPY=${CMAKE_CURRENT_BINARY_DIR}/${target}-read-only.exe
                -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_pe_header_sees_read_only_slots.cmake)
    endif()
  endif()
endfunction()
