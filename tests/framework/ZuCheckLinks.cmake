# cmake -DLIBRARY=<name> -DFOLDER=<source folder> -DAREA=<own area or empty>
#       -DLINKED=<layer>,<layer> -P ZuCheckLinks.cmake
#
# Fails unless the framework layers (dsp, core, gui, editor, spectral) that
# the library links are exactly those that the headers and sources under its
# folder include (by area path, "gui/..."), its own area aside: a layer linked
# but never included, or included but not linked, is reported by name.

set(_layers dsp core gui editor spectral)
string(REPLACE "," ";" _linked "${LINKED}")

file(GLOB_RECURSE _files "${FOLDER}/*.h" "${FOLDER}/*.cpp")
if(NOT _files)
    message(FATAL_ERROR "${LIBRARY}: no sources under ${FOLDER}")
endif()

set(_included)
foreach(_file IN LISTS _files)
    file(STRINGS "${_file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](dsp|core|gui|editor|spectral)/")
    foreach(_line IN LISTS _lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([a-z]+)/.*" "\\1" _layer "${_line}")
        list(APPEND _included ${_layer})
    endforeach()
endforeach()
list(REMOVE_DUPLICATES _included)
if(AREA)
    list(REMOVE_ITEM _included ${AREA})
endif()

set(_faults)
foreach(_layer IN LISTS _layers)
    list(FIND _linked ${_layer} _links)
    list(FIND _included ${_layer} _includes)
    if(_links GREATER -1 AND _includes EQUAL -1)
        list(APPEND _faults "${LIBRARY} links ${_layer}, which none of its sources includes")
    elseif(_includes GREATER -1 AND _links EQUAL -1)
        list(APPEND _faults "${LIBRARY} includes ${_layer}, which it does not link")
    endif()
endforeach()

if(_faults)
    list(JOIN _faults "\n" _message)
    message(FATAL_ERROR "${_message}")
endif()
list(JOIN _included ", " _text)
message(STATUS "${LIBRARY} links and includes: ${_text}")
