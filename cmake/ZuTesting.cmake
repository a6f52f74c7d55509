# zu_add_test_suite: one GoogleTest executable, registered test by test.
#
#   zu_add_test_suite(<name> SOURCES a.cpp b.cpp LIBS zu::core [LABELS gui] [PLAIN | GUI]
#                     [DEFINITIONS ...] [PREFIX <text>] [TIMEOUT <seconds>] [RESOURCE_LOCK <name>]
#                     [RUN_SERIAL])
#
# PLAIN suites use the main without JUCE (platform code); GUI suites the main
# that prepares Xlib for windows (run them under xvfb-run -a). Every suite runs in
# a temporary HOME / XDG folder made by its main. PREFIX goes in front of the
# ctest names, for one source built into several programs. Each test may run
# 120 s (a hung test fails instead of holding CI); stress and end-to-end
# suites name a longer TIMEOUT. Tests holding the same RESOURCE_LOCK never run
# at once (real input: one keyboard focus). RUN_SERIAL suites run with no other
# test beside them: their clicks and screen grabs go through the X server, where
# any other suite's window could take them. The sources compile in batches
# that keep each one's file-level names its own (cmake/ZuCompileTime.cmake).

find_package(GTest REQUIRED)
include(GoogleTest)

function(zu_add_test_suite name)
    cmake_parse_arguments(ARG "PLAIN;GUI;RUN_SERIAL" "PREFIX;TIMEOUT;RESOURCE_LOCK" "SOURCES;LIBS;LABELS;DEFINITIONS" ${ARGN})

    add_executable(${name} ${ARG_SOURCES})
    # Precompiled headers and batches of sources (cmake/ZuCompileTime.cmake).
    set_target_properties(${name} PROPERTIES ZU_TEST_SUITE ON)
    if(ARG_PLAIN)
        target_link_libraries(${name} PRIVATE zu_test_env_plain)
    elseif(ARG_GUI)
        target_link_libraries(${name} PRIVATE zu_test_main_gui)
    else()
        target_link_libraries(${name} PRIVATE zu_test_main)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock zu::warnings)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})

    set(timeout ${ARG_TIMEOUT})
    if(NOT timeout)
        set(timeout 120)
    endif()

    set(labels ${ARG_LABELS})
    if(NOT labels)
        set(labels unit)
    endif()

    set(lock)
    if(ARG_RESOURCE_LOCK)
        set(lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    if(ARG_RUN_SERIAL)
        list(APPEND lock RUN_SERIAL TRUE)
    endif()

    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        TEST_PREFIX "${ARG_PREFIX}"
        PROPERTIES LABELS "${labels}" TIMEOUT ${timeout} ${lock})
endfunction()

# zu_add_fuzz_target: one libFuzzer executable (clang, ZU_BUILD_FUZZERS=ON only).
#
#   zu_add_fuzz_target(<name> SOURCES a.cpp LIBS zu::core)
#
# The sources define the entry under ZU_FUZZ_MAIN; the same sources without it
# serve the corpus replay suites of every build. Run one for a bounded time:
#   build/fuzz/tests/fuzz/<name> -max_total_time=30 <scratch corpus> tests/fuzz/corpus/<input>
function(zu_add_fuzz_target name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})

    if(NOT ZU_BUILD_FUZZERS)
        return()
    endif()
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(WARNING "${name}: libFuzzer targets need clang; skipped")
        return()
    endif()

    add_executable(${name} ${ARG_SOURCES})
    target_compile_definitions(${name} PRIVATE ZU_FUZZ_MAIN=1)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    # Its instrumentation is not the precompiled headers' (cmake/ZuCompileTime.cmake).
    set_target_properties(${name} PROPERTIES ZU_COMPILE_ALONE ON)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} zu::warnings)
endfunction()
