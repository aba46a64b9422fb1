# Fails when the link map MAP shows that the program took in the exception
# machinery its lean runtime is there to keep out: the personality routine,
# libgcc's unwinder, winpthread, or libstdc++'s own string instantiations
# (compiled with exceptions, they need the other three). Names the chain: each
# such archive member with what it was taken for.
#   cmake -DMAP=Vardigo.map -P check_lean_link.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${MAP} map)
string(FIND "${map}" "\nDiscarded input sections" end)
if(end EQUAL -1)
  message(FATAL_ERROR "${MAP} is not a GNU ld map (no \"Discarded input sections\")")
endif()
string(SUBSTRING "${map}" 0 ${end} members)
string(REPLACE ";" "," members "${members}")
string(REPLACE "\n" ";" lines "${members}")
set(unwanted "libgcc_eh\\.a\\(|libgcc_s|libpthread\\.a\\(|libwinpthread|\\((eh_[a-z_]+|w?string-inst)\\.o\\)")
set(chain "")
set(member "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[^ ]")
    # A member, with what it was taken for on this line or the next.
    string(REGEX REPLACE " .*" "" member "${line}")
    string(REGEX REPLACE "^[^ ]+ *" "" line "${line}")
  endif()
  if(member MATCHES "${unwanted}" AND line MATCHES "[^ ]")
    string(STRIP "${line}" why)
    string(REGEX REPLACE "[^ (]*/" "" why "${why}")
    string(REGEX REPLACE ".*/" "" name "${member}")
    string(APPEND chain "  ${name}, for ${why}\n")
    set(member "")
  endif()
endforeach()
if(chain)
  message(FATAL_ERROR "${MAP}: the link took in the exception machinery:\n${chain}"
    "A call into a library template that this libstdc++ keeps out of line (extern) reaches "
    "its exception-built objects; keep the code off it (scripts/exe-size.sh shows the bytes).")
endif()
message(STATUS "${MAP}: no unwinder, personality routine, winpthread or library string code")
