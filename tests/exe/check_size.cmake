# Fails when FILE is larger than LIMIT bytes.
#   cmake -DFILE=... -DLIMIT=... -P check_size.cmake
file(SIZE ${FILE} size)
if(size GREATER LIMIT)
  message(FATAL_ERROR "${FILE} is ${size} bytes, more than ${LIMIT}: "
    "scripts/exe-size.sh tells what it is made of")
endif()
message(STATUS "${FILE}: ${size} bytes, at most ${LIMIT}")
