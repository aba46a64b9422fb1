# Size: in a small static Win32 program most bytes are library machinery
# nobody asked for (the unwinder, throw helpers, a verbose terminate handler,
# winpthread). These keep it out of one program, and register the test that
# holds its size.
include_guard(GLOBAL)

# The libstdc++ whose throw helpers LEAN_RUNTIME replaces: its functexcept.o
# defines std::__throw_bad_alloc ... std::__throw_underflow_error, each of
# which the file defines too. Checked against GCC 12 (Debian 12's
# gcc-mingw-w64, 12.2, libstdc++ 20220819); another GCC may add or drop one,
# and then the link takes the whole of functexcept.o and clashes, or pulls
# in what the file is there to keep out. To check another one:
#   nm -C --defined-only $(CXX -print-file-name=libstdc++.a) | grep ' T std::__throw_'
# lists them by object; when functexcept.o's match the file, change this.
set(VARDIGO_LEAN_RUNTIME_GCC 12)

# vardigo_lean_runtime(target RUNTIME file.cpp LIBRARIES lib...)
# target and the LIBRARIES it links are built without exceptions and
# thread-safe statics (the code throws nothing and runs on one thread), so
# the program links neither the unwinder nor winpthread; RUNTIME supplies
# the few runtime pieces it still needs, in place of the library's. The test
# programs link the same libraries as they are, and keep both in their own
# code. A link map beside the target tells what each byte is
# (scripts/exe-size.sh).
function(vardigo_lean_runtime target)
  cmake_parse_arguments(arg "" "RUNTIME" "LIBRARIES" ${ARGN})
  if(NOT MINGW)
    return()
  endif()
  string(REGEX MATCH "^[0-9]+" major "${CMAKE_CXX_COMPILER_VERSION}")
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT major EQUAL VARDIGO_LEAN_RUNTIME_GCC)
    message(FATAL_ERROR "${arg_RUNTIME} replaces the throw helpers of GCC "
      "${VARDIGO_LEAN_RUNTIME_GCC}'s libstdc++, and this compiler is "
      "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}. Compare its list with "
      "the library's and update VARDIGO_LEAN_RUNTIME_GCC in ${CMAKE_CURRENT_FUNCTION_LIST_FILE} "
      "(the comment there says how).")
  endif()
  foreach(t IN LISTS target arg_LIBRARIES)
    target_compile_options(${t} PRIVATE -fno-exceptions -fno-threadsafe-statics)
  endforeach()
  target_sources(${target} PRIVATE ${arg_RUNTIME})
  target_link_options(${target} PRIVATE -Wl,-Map=${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
endfunction()

# vardigo_size_limit(target BYTES n NAME test): a test that the Release build
# of target is at most n bytes.
function(vardigo_size_limit target)
  cmake_parse_arguments(arg "" "BYTES;NAME" "" ${ARGN})
  if(VARDIGO_TESTS AND MINGW AND CMAKE_BUILD_TYPE STREQUAL "Release")
    add_test(NAME ${arg_NAME}
      COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:${target}> -DLIMIT=${arg_BYTES}
              -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_size.cmake)
  endif()
endfunction()
