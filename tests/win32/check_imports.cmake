# Fails when the program needs a DLL that Windows does not ship, or has the
# loader bind one at start other than kernel32 and msvcrt: those are known
# DLLs, always taken from the system folder; any other is bound on first call,
# once wWinMain has limited the DLL search to the system folder, so none
# planted beside the .exe is taken (see app/CMakeLists.txt).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${EXE}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" names "${dump}")
set(allowed KERNEL32.dll msvcrt.dll)
string(TOUPPER "${allowed}" allowed)
foreach(entry IN LISTS names)
  string(REPLACE "DLL Name: " "" dll "${entry}")
  string(TOUPPER "${dll}" upper)
  message(STATUS "imports ${dll}")
  if(NOT upper IN_LIST allowed)
    message(FATAL_ERROR "${EXE} has ${dll} bound at start; only ${allowed} may be")
  endif()
endforeach()
if(NOT names)
  message(FATAL_ERROR "no imports found in ${EXE}")
endif()
