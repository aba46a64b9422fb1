# Late binding: no DLL beside a program may run inside it. The loader binds
# only known DLLs at start (kernel32 and msvcrt, always taken from the
# system folder); every other DLL is bound on its first call, after the
# program has limited the DLL search to the system folder (Vardigo's wWinMain
# does so first). Under Wine, user32 imports version.dll and would take it
# from beside the .exe; a DLL the program loads itself (comctl32) it loads
# from there too.
include_guard(GLOBAL)

# vardigo_delay_imports(target DLLS user32 gdi32 ... AT_START KERNEL32.dll ...)
# Links delay-load libraries for DLLS into target, made from MinGW's import
# libraries. AT_START names the DLLs the loader may still bind at start, for
# the check in tests/exe (the target's VARDIGO_IMPORTS_AT_START). Call it after the target's own target_link_libraries: the delay-load
# libraries must come after the libraries that call into DLLS on the link
# line, so they, not the import libraries, resolve those calls.
function(vardigo_delay_imports target)
  cmake_parse_arguments(arg "" "" "DLLS;AT_START" ${ARGN})
  if(NOT MINGW)
    return()
  endif()
  if(NOT CMAKE_DLLTOOL OR NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "the delay-load libraries need binutils' dlltool and objcopy")
  endif()
  set(make_lib ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/make_delay_import_lib.cmake)
  set(libs "")
  foreach(dll IN LISTS arg_DLLS)
    find_library(VARDIGO_IMPORT_LIB_${dll} ${dll} REQUIRED)
    set(lib ${CMAKE_CURRENT_BINARY_DIR}/delay/lib${dll}.a)
    add_custom_command(OUTPUT ${lib}
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL} -DOBJCOPY=${CMAKE_OBJCOPY}
              -DIMPORT_LIB=${VARDIGO_IMPORT_LIB_${dll}} -DDLL=${dll}.dll -DOUT=${lib}
              -P ${make_lib}
      DEPENDS ${VARDIGO_IMPORT_LIB_${dll}} ${make_lib}
      VERBATIM)
    list(APPEND libs ${lib})
  endforeach()
  add_custom_target(${target}_delay_imports DEPENDS ${libs})
  add_dependencies(${target} ${target}_delay_imports)
  target_link_libraries(${target} PRIVATE ${libs})
  set(slots ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/delay_slots.ld)
  target_link_options(${target} PRIVATE -Wl,-T,${slots})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${slots})
  set_target_properties(${target} PROPERTIES VARDIGO_DELAY_IMPORTS "${arg_DLLS}"
                                             VARDIGO_IMPORTS_AT_START "${arg_AT_START}")
endfunction()
