# The header check itself: it must refuse a copy of EXE whose sections are
# all read-only, naming the delay-load slots.
#   cmake -DPYTHON=... -DOBJDUMP=... -DEXE=... -DMAP=... -DCOPY=... -P check_pe_header_sees_read_only_slots.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/read_only_sections.py ${EXE} ${COPY}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not make a read-only copy of ${EXE}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${OBJDUMP} -DEXE=${COPY} -DMAP=${MAP}
                        -P ${CMAKE_CURRENT_LIST_DIR}/check_pe_header.cmake
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0)
  message(FATAL_ERROR "check_pe_header.cmake passed ${COPY}, whose delay-load slots are read-only:\n${out}")
endif()
string(REGEX REPLACE "[ \n]+" " " said "${err}")  # as CMake wraps it
if(NOT said MATCHES "read-only delay-load slots: ")
  message(FATAL_ERROR "check_pe_header.cmake refused ${COPY}, but not for its slots:\n${err}")
endif()
message(STATUS "check_pe_header.cmake refuses read-only delay-load slots")
