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
#   they were not. A source that brings JUCE's X11 declarations, the system's
#   X11 or GL headers or JUCE settings of its own compiles without them: JUCE
#   must come in after its own settings, and JUCE's GL header refuses the
#   system's.
# - Each test suite compiles its sources in batches (unity builds) of up to
#   ZU_UNITY_BATCH_SIZE; the suite keeps its own main and its own program.
#   A batch never changes what a source means:
#     - a source with such headers or with macros of its own compiles alone
#       (its macros and headers would reach the sources after it);
#     - a source that declares a name at file level (a helper, a constant, a
#       type: in an anonymous namespace or not) never shares a batch with one
#       that so much as mentions the name, so neither can hide, overload or
#       be taken for the other's;
#     - a source joins a batch only if it has every using-directive and
#       using-declaration at file level that the sources before it have, so
#       none reaches it that it did not already have.
#   tests/framework checks the batches built (tools/check-unity-batches.sh):
#   no file-level function or object of one source beside a same-named one
#   of another.
#
# zu_speed_up_build(), called once after every target exists, applies the
# precompiled headers to each test suite (zu_add_test_suite), each library
# that uses JUCE and each program on the tests' support (the benchmarks), and
# the batches to each test suite; a target with the property ZU_COMPILE_ALONE
# keeps the plain way.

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

# What a batch needs to know of <path>, read from its lines at file level
# (the house style indents everything else):
#   <prefix>_ALONE   PCH (X11, GL or JUCE settings: no precompiled JUCE, no
#                    batch), UNITY (macros of its own: no batch) or empty;
#   <prefix>_NAMES   the names it declares: types, aliases, constants,
#                    functions;
#   <prefix>_USING   its using-directives and using-declarations;
#   <prefix>_TOKENS  every identifier outside its comments, as ";a;b;...;".
function(_zu_read_source path prefix)
    get_property(known GLOBAL PROPERTY "_ZU_SOURCE_${path}" SET)
    if(NOT known)
        # Lines as a list: brackets and backslashes would join list items.
        file(READ "${path}" content)
        string(REGEX REPLACE "//[^\n]*" "" content "${content}")
        string(REPLACE "[" "(" lines "${content}")
        string(REPLACE "]" ")" lines "${lines}")
        string(REPLACE "\\" "/" lines "${lines}")
        string(REPLACE ";" "\\;" lines "${lines}")
        string(REPLACE "\n" ";" lines "${lines}")
        set(alone)
        set(names)
        set(using)
        set(id "[A-Za-z_][A-Za-z0-9_]*")
        foreach(line IN LISTS lines)
            if(line MATCHES "^[ \t]*#[ \t]*(include[ \t]*<(X11|GL)/|define[ \t]+JUCE_)")
                set(alone PCH)
            elseif(line MATCHES "^[ \t]*#[ \t]*(define|undef)")
                if(NOT alone)
                    set(alone UNITY)
                endif()
            elseif(line MATCHES "^using +(namespace +)?[A-Za-z0-9_:]+ *;")
                string(REGEX REPLACE " +" " " line "${line}")
                list(APPEND using "${line}")
            elseif(line MATCHES "^using +(${id}) *=")
                list(APPEND names ${CMAKE_MATCH_1})
            elseif(line MATCHES "^(template *<.*> *)?(struct|class|union|enum|enum +class|enum +struct) +(${id})")
                list(APPEND names ${CMAKE_MATCH_3})
            elseif(line MATCHES "^[A-Za-z_][^=({;]*[ *&](${id}) *(=|{|;)")
                list(APPEND names ${CMAKE_MATCH_1}) # an object or a constant
            elseif(line MATCHES "^[A-Za-z_][A-Za-z0-9_:<>, *&]*[ *&](${id}) *\\(")
                list(APPEND names ${CMAKE_MATCH_1}) # a function
            endif()
        endforeach()
        list(REMOVE_ITEM names return if for while switch sizeof decltype operator)
        list(REMOVE_DUPLICATES names)
        list(REMOVE_DUPLICATES using)

        string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" tokens "${content}")
        list(REMOVE_DUPLICATES tokens)
        string(JOIN ";" tokens "" ${tokens} "")

        set_property(GLOBAL PROPERTY "_ZU_SOURCE_${path}" "${alone}")
        set_property(GLOBAL PROPERTY "_ZU_SOURCE_NAMES_${path}" "${names}")
        set_property(GLOBAL PROPERTY "_ZU_SOURCE_USING_${path}" "${using}")
        set_property(GLOBAL PROPERTY "_ZU_SOURCE_TOKENS_${path}" "${tokens}")
    endif()
    foreach(part "" NAMES_ USING_ TOKENS_)
        get_property(value GLOBAL PROPERTY "_ZU_SOURCE_${part}${path}")
        if(part STREQUAL "")
            set(${prefix}_ALONE "${value}" PARENT_SCOPE)
        else()
            string(REPLACE "_" "" key "${part}")
            set(${prefix}_${key} "${value}" PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

# Whether one of <names> is among <tokens> (";a;b;...;").
function(_zu_names_used names tokens out)
    set(result OFF)
    foreach(name IN LISTS names)
        string(FIND "${tokens}" ";${name};" at)
        if(at GREATER_EQUAL 0)
            set(result ON)
            break()
        endif()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# Whether every item of <subset> is in <set>.
function(_zu_list_within subset set out)
    set(result ON)
    foreach(item IN LISTS subset)
        if(NOT item IN_LIST set)
            set(result OFF)
            break()
        endif()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# The batches of test suite <target> (see the top): each source in source
# order joins the first batch that takes it, or opens one. A batch of two or
# more is one generated source that includes its members by relative path
# (so that ccache shares the object between checkouts), compiled in their
# place. <out>: for tests/framework's check, per batch its object and its
# members below the source folder, "|"-separated.
function(_zu_unity_batches target out)
    _zu_own_sources(${target} sources)
    set(count 0)
    foreach(source IN LISTS sources)
        _zu_read_source("${source}" src)
        if(src_ALONE)
            continue()
        endif()
        set(chosen 0)
        set(batch 1)
        while(NOT chosen AND batch LESS_EQUAL count)
            list(LENGTH batch${batch}_sources size)
            _zu_names_used("${src_NAMES}" "${batch${batch}_tokens}" used)
            _zu_names_used("${batch${batch}_names}" "${src_TOKENS}" uses)
            _zu_list_within("${batch${batch}_using}" "${src_USING}" within)
            if(size LESS ZU_UNITY_BATCH_SIZE AND NOT used AND NOT uses AND within)
                set(chosen ${batch})
            endif()
            math(EXPR batch "${batch} + 1")
        endwhile()
        if(NOT chosen)
            math(EXPR count "${count} + 1")
            set(chosen ${count})
        endif()
        list(APPEND batch${chosen}_sources "${source}")
        list(APPEND batch${chosen}_names ${src_NAMES})
        list(APPEND batch${chosen}_using ${src_USING})
        string(APPEND batch${chosen}_tokens "${src_TOKENS}")
    endforeach()

    get_target_property(binary_dir ${target} BINARY_DIR)
    set(unity_dir "${binary_dir}/zu_unity")
    get_target_property(all_sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    set(batched)
    set(units)
    set(unit_files)
    set(batch 1)
    while(batch LESS_EQUAL count)
        list(LENGTH batch${batch}_sources size)
        if(size GREATER 1)
            set(unit "${unity_dir}/${target}_${batch}.cpp")
            set(content "// Sources of ${target} compiled as one (cmake/ZuCompileTime.cmake).\n")
            set(line "${binary_dir}/CMakeFiles/${target}.dir/zu_unity/${target}_${batch}.cpp.o")
            foreach(source IN LISTS batch${batch}_sources)
                file(RELATIVE_PATH include "${unity_dir}" "${source}")
                file(RELATIVE_PATH below "${PROJECT_SOURCE_DIR}" "${source}")
                string(APPEND content "#include \"${include}\"\n")
                string(APPEND line "|${below}")
            endforeach()
            file(CONFIGURE OUTPUT "${unit}" CONTENT "${content}")
            list(APPEND unit_files "${unit}")
            list(APPEND batched ${batch${batch}_sources})
            list(APPEND units "${line}")
        endif()
        math(EXPR batch "${batch} + 1")
    endwhile()

    # The members leave the target: their batch compiles them.
    set(kept)
    foreach(source IN LISTS all_sources)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
        if(NOT path IN_LIST batched)
            list(APPEND kept "${source}")
        endif()
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${unit_files})

    # A class of one source with a base from the anonymous namespace: GCC
    # warns in every source of a batch but its first.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    set(${out} ${units} PARENT_SCOPE)
endfunction()

function(zu_speed_up_build)
    if(NOT ZU_PRECOMPILE_HEADERS AND NOT ZU_UNITY_TESTS)
        return()
    endif()

    _zu_targets_below("${PROJECT_SOURCE_DIR}" targets)

    if(ZU_PRECOMPILE_HEADERS)
        _zu_add_pch_target(zu_pch_juce_library LIBRARY HEADERS ${ZU_PCH_JUCE_HEADERS} LIBS zu::juce)
        if(ZU_BUILD_TESTS)
            _zu_add_pch_target(zu_pch_juce_tests PROGRAM
                HEADERS ${ZU_PCH_JUCE_HEADERS} ${ZU_PCH_TEST_HEADERS}
                LIBS zu::juce GTest::gtest GTest::gmock)
            _zu_add_pch_target(zu_pch_tests PROGRAM HEADERS ${ZU_PCH_TEST_HEADERS} LIBS GTest::gtest GTest::gmock)
        endif()
    endif()

    set(units)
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

        if(pch AND ZU_PRECOMPILE_HEADERS)
            target_precompile_headers(${target} REUSE_FROM ${pch})
            _zu_own_sources(${target} sources)
            foreach(source IN LISTS sources)
                _zu_read_source("${source}" src)
                if(src_ALONE STREQUAL "PCH")
                    set_source_files_properties("${source}" TARGET_DIRECTORY ${target}
                        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
                endif()
            endforeach()
        endif()
        if(target IN_LIST suites AND ZU_UNITY_TESTS)
            _zu_unity_batches(${target} target_units)
            list(APPEND units ${target_units})
        endif()
    endforeach()

    # For tests/framework's check of the batches built.
    list(JOIN units "\n" units)
    file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/zu_unity_batches.txt" CONTENT "${units}\n")
endfunction()
