# Makes a delay-import library for DLL from its import library IMPORT_LIB:
# every function the import library names, bound on its first call instead of
# by the loader at start.
#   cmake -DNM=... -DDLLTOOL=... -DOBJCOPY=... -DIMPORT_LIB=... -DDLL=user32.dll -DOUT=...
#         -P make_delay_import_lib.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${NM} ${IMPORT_LIB} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${IMPORT_LIB}")
endif()
# A function's thunk is a text symbol, "_Name@N" on i686; data has none.
string(REGEX MATCHALL "[0-9a-fA-F]+ T _[^\r\n]+" thunks "${symbols}")
set(def "LIBRARY ${DLL}\nEXPORTS\n")
foreach(thunk IN LISTS thunks)
  string(REGEX REPLACE "^[0-9a-fA-F]+ T _" "" name "${thunk}")
  string(APPEND def "  ${name}\n")
endforeach()
if(NOT thunks)
  message(FATAL_ERROR "no functions in ${IMPORT_LIB}")
endif()
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
file(WRITE ${OUT}.def "${def}")
file(REMOVE ${OUT})
# --kill-at: the DLL exports "Name", the objects call "_Name@N".
execute_process(COMMAND ${DLLTOOL} --kill-at --input-def ${OUT}.def --dllname ${DLL}
                        --output-delaylib ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${DLLTOOL} failed for ${DLL}")
endif()
# GNU ld drops the code of an import-library member when nothing calls its
# "_Name@N" directly (calls through __declspec(dllimport) use the slot), but a
# delay-load slot starts out pointing into that code. Section flags of data
# keep ld from taking it for such a stub; it still lands in .text.
# The slots themselves leave .idata, which ld 2.44 makes read-only, for a
# writable .didat (delay_slots.ld places it).
execute_process(COMMAND ${OBJCOPY} --rename-section .text=.text$delay,contents,alloc,load,readonly,data
                        --rename-section .idata$5=.didat$5,contents,alloc,load,data
                        ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJCOPY} failed on ${OUT}")
endif()
