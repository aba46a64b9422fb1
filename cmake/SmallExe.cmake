# Size: in a small static Win32 program most bytes are library machinery
# nobody asked for (the unwinder, throw helpers, a verbose terminate handler,
# winpthread). These keep it out of one program, and register the test that
# holds its size.
include_guard(GLOBAL)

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
  # The throw helpers RUNTIME replaces are whatever this toolchain's
  # libstdc++ defines in functexcept.o, so the list is checked against the
  # library the link will use, not a version.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.a
                  OUTPUT_VARIABLE LIBSTDCXX OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(runtime ${CMAKE_CURRENT_SOURCE_DIR}/${arg_RUNTIME})
  execute_process(COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBSTDCXX=${LIBSTDCXX}
                          -DRUNTIME=${runtime}
                          -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_lean_runtime.cmake
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(REGEX REPLACE "^CMake Error at [^\n]*\n" "" err "${err}")
    message(FATAL_ERROR "${err}")
  endif()
  message(STATUS "${arg_RUNTIME}: the throw helpers of ${LIBSTDCXX}, all of them")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${runtime} ${LIBSTDCXX})
  if(VARDIGO_TESTS)
    # The check itself, on a copy of the file that lacks its first helper.
    file(READ ${runtime} source)
    string(REGEX MATCH "void (__throw_[A-Za-z0-9_]+)\\([^\n]*\n" line "${source}")
    set(dropped ${CMAKE_MATCH_1})
    string(REPLACE "${line}" "" source "${source}")
    set(short ${CMAKE_CURRENT_BINARY_DIR}/lean_runtime_without_${dropped}.cpp)
    file(WRITE ${short} "${source}")
    add_test(NAME exe.LeanRuntimeCheckNamesAHelperTheFileLacks
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBSTDCXX=${LIBSTDCXX} -DRUNTIME=${short}
              -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_lean_runtime.cmake)
    set_tests_properties(exe.LeanRuntimeCheckNamesAHelperTheFileLacks PROPERTIES
      PASS_REGULAR_EXPRESSION "the file lacks: ${dropped}[ \n]")
  endif()
  foreach(t IN LISTS target arg_LIBRARIES)
    target_compile_options(${t} PRIVATE -fno-exceptions -fno-threadsafe-statics)
  endforeach()
  target_sources(${target} PRIVATE ${arg_RUNTIME})
  target_link_options(${target} PRIVATE -Wl,-Map=${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  set_target_properties(${target} PROPERTIES VARDIGO_LINK_MAP ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  if(VARDIGO_TESTS)
    add_test(NAME exe.${target}LinksNoExceptionMachinery
      COMMAND ${CMAKE_COMMAND} -DMAP=${CMAKE_CURRENT_BINARY_DIR}/${target}.map
              -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_lean_link.cmake)
    # The check itself, on the chain GCC 14 linked before the lean runtime
    # had its own in-place replace.
    set(pulled ${CMAKE_CURRENT_BINARY_DIR}/map_with_library_strings.map)
    set(gcc /usr/lib/gcc/i686-w64-mingw32/14-posix)
    file(WRITE ${pulled} "Archive member included to satisfy reference by file (symbol)\n\n"
      "../libvardigo_ui.a(form1.cpp.obj)\n"
      "                              CMakeFiles/Vardigo.dir/objects.a(main.cpp.obj) (vardigo::ui::Form1::Load())\n"
      "${gcc}/libstdc++.a(string-inst.o)\n"
      "                              ../platform/win32/libvardigo_win32.a(text.cpp.obj) (std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >::_M_replace_cold(char*, unsigned int, char const*, unsigned int, unsigned int))\n"
      "${gcc}/libstdc++.a(eh_personality.o)\n"
      "                              ${gcc}/libstdc++.a(string-inst.o) (__gxx_personality_v0)\n"
      "\nDiscarded input sections\n")
    add_test(NAME exe.LinkCheckNamesTheChainIntoTheExceptionMachinery
      COMMAND ${CMAKE_COMMAND} -DMAP=${pulled} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_lean_link.cmake)
    set_tests_properties(exe.LinkCheckNamesTheChainIntoTheExceptionMachinery PROPERTIES
      PASS_REGULAR_EXPRESSION
        "string-inst\\.o\\), for libvardigo_win32\\.a\\(text\\.cpp\\.obj\\) [^\n]*_M_replace_cold[^\n]*\n *libstdc\\+\\+\\.a\\(eh_personality\\.o\\), for libstdc\\+\\+\\.a\\(string-inst\\.o\\)"
      FAIL_REGULAR_EXPRESSION "form1\\.cpp\\.obj\\),")
  endif()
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
