# cmake -DLIBRARY=<file.so> "-DSYMBOLS=<regex>;<regex>" -DNOT_NEEDED=<regex> -P ZuCheckLinkedContents.cmake
# Fails unless the library's full symbol table (not only its exports) has a
# symbol matching each of SYMBOLS, and none of its NEEDED entries matches
# NOT_NEEDED: what was linked in, and what must not be loaded with it.

execute_process(COMMAND nm -C "${LIBRARY}" OUTPUT_VARIABLE _symbols RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
foreach(_pattern IN LISTS SYMBOLS)
    if(NOT _symbols MATCHES "${_pattern}")
        message(FATAL_ERROR "${LIBRARY} has no symbol matching ${_pattern}")
    endif()
    message(STATUS "found: ${_pattern}")
endforeach()

execute_process(COMMAND objdump -p "${LIBRARY}" OUTPUT_VARIABLE _headers RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" _needed "${_headers}")
foreach(_entry IN LISTS _needed)
    if(NOT_NEEDED AND _entry MATCHES "${NOT_NEEDED}")
        message(FATAL_ERROR "${LIBRARY} needs ${_entry}")
    endif()
endforeach()
message(STATUS "${_needed}")
