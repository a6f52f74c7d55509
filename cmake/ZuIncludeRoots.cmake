# zu_area_include_root: a framework library's public include root, holding its
# own area and nothing else.
#
#   zu_area_include_root(<target> <area> [INTERFACE])
#
# Framework headers are included by area path ("core/processor/ZuJuceProcessorBase.h").
# A shared root (zu_juce_helpers/) would let any library include any area; instead
# each library gets a root of its own in the build tree with one link, <area>,
# to its source folder. A library then sees the areas it links and no others: an
# upward include (core including a gui header) does not compile
# (tests/framework checks this).
function(zu_area_include_root target area)
    cmake_parse_arguments(ARG "INTERFACE" "" "" ${ARGN})

    set(root "${CMAKE_BINARY_DIR}/zu_include/${target}")
    get_filename_component(parent "${root}/${area}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT IS_SYMLINK "${root}/${area}")
        file(CREATE_LINK "${PROJECT_SOURCE_DIR}/zu_juce_helpers/${area}" "${root}/${area}" SYMBOLIC)
    endif()

    if(ARG_INTERFACE)
        target_include_directories(${target} INTERFACE "${root}")
    else()
        target_include_directories(${target} PUBLIC "${root}")
    endif()
endfunction()
