# Compile time. Almost every source of the framework, the products and their
# tests includes JUCE's module headers, and every test GoogleTest's: parsing
# them costs more than the source itself, and each object then carries their
# debug information and static objects again. So:
#
# - JUCE's module headers are precompiled once per build for libraries and
#   once, with GoogleTest's, for test programs (a precompiled header is either
#   position independent or for a position-independent executable, never
#   both); suites without JUCE take GoogleTest's alone. Every user takes the
#   one that fits (REUSE_FROM): the flags and JUCE's definitions are the same
#   for all of them, and -Winvalid-pch (an error with ZU_WERROR) would say if
#   they were not.
#
# A source that brings JUCE's X11 declarations, the system's X11 or GL headers
# or JUCE settings of its own compiles without them: JUCE must come in after
# its own settings, and JUCE's GL header refuses the system's.
#
# zu_speed_up_build(), called once after every target exists, applies them
# to each test suite (zu_add_test_suite), each library that uses JUCE and
# each program on the tests' support (the benchmarks); a target with the
# property ZU_COMPILE_ALONE keeps the plain way.

set(ZU_PCH_JUCE_HEADERS
    <juce_audio_processors/juce_audio_processors.h>
    <juce_audio_formats/juce_audio_formats.h>
    <juce_cryptography/juce_cryptography.h>
    <juce_opengl/juce_opengl.h>)
set(ZU_PCH_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h>)

# The sources of the precompiled headers' own targets: nothing but a program's main.
set(_zu_pch_dir "${CMAKE_BINARY_DIR}/zu_pch")
file(CONFIGURE OUTPUT "${_zu_pch_dir}/ZuPchLibrary.cpp"
    CONTENT "// The precompiled headers' own target (cmake/ZuCompileTime.cmake).\n")
file(CONFIGURE OUTPUT "${_zu_pch_dir}/ZuPchProgram.cpp"
    CONTENT "// The precompiled headers' own target (cmake/ZuCompileTime.cmake).\nint main() { return 0; }\n")

# One precompiled header: <name> built as a <kind> (LIBRARY or PROGRAM) from
# <headers>, for targets that link <libs>. Clang writes no time stamps into it,
# so that a copy ccache hands back matches the header files of any checkout.
function(_zu_add_pch_target name kind)
    cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
    if(kind STREQUAL "LIBRARY")
        add_library(${name} OBJECT EXCLUDE_FROM_ALL "${_zu_pch_dir}/ZuPchLibrary.cpp")
    else()
        add_executable(${name} EXCLUDE_FROM_ALL "${_zu_pch_dir}/ZuPchProgram.cpp")
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} zu::warnings)
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:Clang>:-Xclang -fno-pch-timestamp>)
endfunction()

# Every target in <dir> and the folders below it.
function(_zu_targets_below dir out)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        _zu_targets_below("${subdir}" below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Whether <target> compiles with the headers of <goal> (zu_juce, or an
# imported target such as GTest::gtest): it links it, directly or through the
# public links of what it links.
function(_zu_reaches target goal out)
    get_property(known GLOBAL PROPERTY _ZU_REACHES_${goal}_${target} SET)
    if(known)
        get_property(result GLOBAL PROPERTY _ZU_REACHES_${goal}_${target})
        set(${out} ${result} PARENT_SCOPE)
        return()
    endif()
    set_property(GLOBAL PROPERTY _ZU_REACHES_${goal}_${target} OFF) # a cycle ends here

    set(result OFF)
    get_target_property(type ${target} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface_links)
        if(NOT link OR link MATCHES "^\\$<" OR NOT TARGET "${link}")
            continue() # $<LINK_ONLY:...> brings no headers
        endif()
        get_target_property(aliased "${link}" ALIASED_TARGET)
        if(aliased)
            set(link ${aliased})
        endif()
        if(link STREQUAL goal)
            set(result ON)
            break()
        endif()
        get_target_property(imported "${link}" IMPORTED)
        if(NOT imported)
            _zu_reaches(${link} ${goal} linked)
            if(linked)
                set(result ON)
                break()
            endif()
        endif()
    endforeach()
    set_property(GLOBAL PROPERTY _ZU_REACHES_${goal}_${target} ${result})
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# The C++ sources of <target>, as absolute paths (generated ones left out).
function(_zu_own_sources target out)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    set(result)
    foreach(source IN LISTS sources)
        if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
            continue()
        endif()
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
        if(EXISTS "${path}")
            list(APPEND result "${path}")
        endif()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# Whether <path> must compile without the precompiled JUCE: X11 or GL
# headers, or JUCE settings of its own.
function(_zu_source_alone path out)
    file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*(include[ \t]*<(X11|GL)/|define[ \t]+JUCE_)")
    if(lines)
        set(${out} ON PARENT_SCOPE)
    else()
        set(${out} OFF PARENT_SCOPE)
    endif()
endfunction()

function(zu_speed_up_build)
    if(NOT ZU_PRECOMPILE_HEADERS)
        return()
    endif()

    _zu_targets_below("${PROJECT_SOURCE_DIR}" targets)

    _zu_add_pch_target(zu_pch_juce_library LIBRARY HEADERS ${ZU_PCH_JUCE_HEADERS} LIBS zu::juce)
    if(ZU_BUILD_TESTS)
        _zu_add_pch_target(zu_pch_juce_tests PROGRAM
            HEADERS ${ZU_PCH_JUCE_HEADERS} ${ZU_PCH_TEST_HEADERS}
            LIBS zu::juce GTest::gtest GTest::gmock)
        _zu_add_pch_target(zu_pch_tests PROGRAM HEADERS ${ZU_PCH_TEST_HEADERS} LIBS GTest::gtest GTest::gmock)
    endif()

    set(suites)
    foreach(target IN LISTS targets)
        get_target_property(suite ${target} ZU_TEST_SUITE)
        get_target_property(alone ${target} ZU_COMPILE_ALONE)
        if(suite AND NOT alone)
            list(APPEND suites ${target})
        endif()
    endforeach()

    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(alone ${target} ZU_COMPILE_ALONE)
        get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
        get_target_property(plugin ${target} JUCE_FORMATS) # juce_add_plugin's own: JucePlugin_* settings
        if(alone OR target MATCHES "^zu_pch_|^zu_juce$")
            continue()
        endif()

        set(pch)
        set(juce OFF)
        set(gtest OFF)
        if(NOT excluded AND NOT plugin AND type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
            _zu_reaches(${target} zu_juce juce)
            _zu_reaches(${target} GTest::gtest gtest)
        endif()
        if(target IN_LIST suites)
            if(juce)
                set(pch zu_pch_juce_tests)
            else()
                set(pch zu_pch_tests)
            endif()
        elseif(type STREQUAL "EXECUTABLE" AND juce AND gtest)
            set(pch zu_pch_juce_tests) # the benchmarks, on the tests' support
        elseif(NOT type STREQUAL "EXECUTABLE" AND juce)
            set(pch zu_pch_juce_library)
        endif()

        if(pch)
            target_precompile_headers(${target} REUSE_FROM ${pch})
            _zu_own_sources(${target} sources)
            foreach(source IN LISTS sources)
                _zu_source_alone("${source}" alone)
                if(alone)
                    set_source_files_properties("${source}" TARGET_DIRECTORY ${target}
                        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
                endif()
            endforeach()
        endif()
    endforeach()
endfunction()
