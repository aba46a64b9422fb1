# Fails unless RUNTIME defines exactly the throw helpers that the toolchain's
# own LIBSTDCXX defines in functexcept.o. One the file lacks pulls that whole
# object in, and it then clashes with the ones the file has; one the library
# lacks is a helper nothing calls any more.
#   cmake -DNM=... -DLIBSTDCXX=.../libstdc++.a -DRUNTIME=lean_runtime.cpp -P check_lean_runtime.cmake
# cmake/SmallExe.cmake runs it at configure time, before anything is built.
cmake_minimum_required(VERSION 3.25)
set(member functexcept.o)
if(NOT IS_ABSOLUTE "${LIBSTDCXX}" OR NOT EXISTS "${LIBSTDCXX}")
  message(FATAL_ERROR "${RUNTIME} replaces the throw helpers of libstdc++'s ${member}, and this "
    "compiler has no static libstdc++ (it answered \"${LIBSTDCXX}\"): build Vardigo.exe with "
    "MinGW-w64's GCC")
endif()
execute_process(COMMAND ${NM} -C --defined-only ${LIBSTDCXX}
                OUTPUT_VARIABLE symbols ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBSTDCXX}: ${errors}")
endif()
# nm lists an archive member by member, each under a line "name.o:".
string(FIND "${symbols}" "\n${member}:\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${LIBSTDCXX} has no ${member}, whose throw helpers ${RUNTIME} replaces: "
    "find where this libstdc++ defines them (nm -C --defined-only ${LIBSTDCXX} | grep __throw_) "
    "and change ${RUNTIME} and ${CMAKE_CURRENT_LIST_FILE} to match")
endif()
string(SUBSTRING "${symbols}" ${at} -1 symbols)
string(FIND "${symbols}" "\n\n" end)
if(NOT end EQUAL -1)
  string(SUBSTRING "${symbols}" 0 ${end} symbols)
endif()
string(REGEX MATCHALL " T std::__throw_[A-Za-z0-9_]+\\(" found "${symbols}")
list(TRANSFORM found REPLACE "^ T std::|\\($" "")
list(SORT found)
list(REMOVE_DUPLICATES found)

file(READ ${RUNTIME} source)
string(REGEX MATCHALL "void __throw_[A-Za-z0-9_]+\\(" ours "${source}")
list(TRANSFORM ours REPLACE "^void |\\($" "")
list(SORT ours)
list(REMOVE_DUPLICATES ours)

set(lacking ${found})
set(extra ${ours})
if(ours)
  list(REMOVE_ITEM lacking ${ours})
endif()
if(found)
  list(REMOVE_ITEM extra ${found})
endif()
if(NOT found OR lacking OR extra)
  list(JOIN lacking " " lacking)
  list(JOIN extra " " extra)
  message(FATAL_ERROR "${RUNTIME} does not replace the throw helpers of this toolchain's "
    "libstdc++ (${LIBSTDCXX}, ${member}).\n"
    "  The library defines, and the file lacks: ${lacking}\n"
    "  The file defines, and the library lacks: ${extra}\n"
    "Make the file define exactly the library's (nm -C --defined-only on ${member} lists them).")
endif()
list(LENGTH found count)
message(STATUS "${RUNTIME} replaces all ${count} throw helpers of ${LIBSTDCXX}")
