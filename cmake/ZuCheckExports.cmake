# cmake -DLIBRARY=<file.so> -DEXPECTED=<a;b;c> -P ZuCheckExports.cmake
# Fails unless the library's defined dynamic symbols (functions and data) are exactly EXPECTED.

execute_process(COMMAND nm -D --defined-only "${LIBRARY}"
    OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()

string(REPLACE "\n" ";" _lines "${_out}")
set(_found)
foreach(_line IN LISTS _lines)
    if(_line MATCHES "^[0-9a-fA-F]+ [TDBRVWuiG] (.+)$")
        list(APPEND _found "${CMAKE_MATCH_1}")
    endif()
endforeach()
list(SORT _found)
set(_expected ${EXPECTED})
list(SORT _expected)

if(NOT _found STREQUAL _expected)
    message(FATAL_ERROR "${LIBRARY} exports\n  ${_found}\nexpected\n  ${_expected}")
endif()
message(STATUS "exports: ${_found}")
