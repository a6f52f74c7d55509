# zu_add_test_suite: one GoogleTest executable, registered test by test.
#
#   zu_add_test_suite(<name> SOURCES a.cpp b.cpp LIBS zu::core [LABELS gui] [PLAIN]
#                     [DEFINITIONS ...] [PREFIX <text>])
#
# PLAIN suites use the main without JUCE (platform code). Every suite runs in
# a temporary HOME / XDG folder made by its main. PREFIX goes in front of the
# ctest names, for one source built into several programs.

find_package(GTest REQUIRED)
include(GoogleTest)

function(zu_add_test_suite name)
    cmake_parse_arguments(ARG "PLAIN" "PREFIX" "SOURCES;LIBS;LABELS;DEFINITIONS" ${ARGN})

    add_executable(${name} ${ARG_SOURCES})
    if(ARG_PLAIN)
        target_link_libraries(${name} PRIVATE zu_test_env_plain)
    else()
        target_link_libraries(${name} PRIVATE zu_test_main)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock zu::warnings)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})

    set(labels ${ARG_LABELS})
    if(NOT labels)
        set(labels unit)
    endif()

    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        TEST_PREFIX "${ARG_PREFIX}"
        PROPERTIES LABELS "${labels}" TIMEOUT 600)
endfunction()
