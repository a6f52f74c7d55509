# Warning set for our own code. JUCE's sources and headers are outside it
# (its headers come in as system headers through zu_juce).

add_library(zu_warnings INTERFACE)
add_library(zu::warnings ALIAS zu_warnings)

target_compile_options(zu_warnings INTERFACE
    -Wall -Wextra -Wreorder -Woverloaded-virtual -Wnon-virtual-dtor
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local -Wno-dangling-pointer>
    $<$<CXX_COMPILER_ID:Clang>:-Wshadow -Winconsistent-missing-override -Wshorten-64-to-32>)

if(ZU_WERROR)
    target_compile_options(zu_warnings INTERFACE -Werror)
endif()
