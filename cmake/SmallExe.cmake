# Size: in a small static Win32 program most bytes are library machinery
# nobody asked for (the unwinder, throw helpers, a verbose terminate handler,
# winpthread). These keep it out of one program; tests/exe holds what the
# built program is checked against.
include_guard(GLOBAL)

# vardigo_lean_runtime(target RUNTIME file.cpp LIBRARIES lib...)
# target and the LIBRARIES it links are built without exceptions, unwind
# tables and thread-safe statics (the code throws nothing, so nothing unwinds
# through it, and it runs on one thread), so the program links neither the
# unwinder nor winpthread, nor carries a table per function; RUNTIME supplies
# the few runtime pieces it still needs, in place of the library's. The test
# programs link the same libraries as they are, and keep both in their own
# code. A link map beside the target tells what each byte is
# (scripts/exe-size.sh). The target's properties VARDIGO_LINK_MAP,
# VARDIGO_LEAN_RUNTIME and VARDIGO_LIBSTDCXX name the map, the RUNTIME file
# and the library it stands in for, for those checks.
function(vardigo_lean_runtime target)
  cmake_parse_arguments(arg "" "RUNTIME" "LIBRARIES" ${ARGN})
  if(NOT MINGW)
    return()
  endif()
  # The throw helpers RUNTIME replaces are whatever this toolchain's
  # libstdc++ defines in functexcept.o, so the list is checked against the
  # library the link will use, not a version.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.a
                  OUTPUT_VARIABLE LIBSTDCXX OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(runtime ${CMAKE_CURRENT_SOURCE_DIR}/${arg_RUNTIME})
  execute_process(COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBSTDCXX=${LIBSTDCXX}
                          -DRUNTIME=${runtime}
                          -P ${PROJECT_SOURCE_DIR}/tests/exe/check_lean_runtime.cmake
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(REGEX REPLACE "^CMake Error at [^\n]*\n" "" err "${err}")
    message(FATAL_ERROR "${err}")
  endif()
  message(STATUS "${arg_RUNTIME}: the throw helpers of ${LIBSTDCXX}, all of them")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${runtime} ${LIBSTDCXX})
  foreach(t IN LISTS target arg_LIBRARIES)
    target_compile_options(${t} PRIVATE -fno-exceptions -fno-threadsafe-statics
                                        -fno-asynchronous-unwind-tables)
  endforeach()
  target_sources(${target} PRIVATE ${arg_RUNTIME})
  target_link_options(${target} PRIVATE -Wl,-Map=${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  set_target_properties(${target} PROPERTIES VARDIGO_LINK_MAP ${CMAKE_CURRENT_BINARY_DIR}/${target}.map
                                             VARDIGO_LEAN_RUNTIME ${runtime}
                                             VARDIGO_LIBSTDCXX ${LIBSTDCXX})
endfunction()
