# Build switches shared by every target.

option(ZU_BUILD_TESTS "Build the GoogleTest suites and register them with ctest" ON)
option(ZU_BUILD_BENCHMARKS "Build the Google Benchmark programs" ON)
option(ZU_BUILD_FUZZERS "Build the libFuzzer targets (clang only)" OFF)
option(ZU_WERROR "Treat compiler warnings as errors in our own code" OFF)
option(ZU_USE_CCACHE "Use ccache when it is installed" ON)
set(ZU_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address;undefined or thread")

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Debug CACHE STRING "Build type" FORCE)
endif()

if(ZU_USE_CCACHE)
    find_program(ZU_CCACHE_PROGRAM ccache)
    if(ZU_CCACHE_PROGRAM)
        set(CMAKE_C_COMPILER_LAUNCHER "${ZU_CCACHE_PROGRAM}")
        set(CMAKE_CXX_COMPILER_LAUNCHER "${ZU_CCACHE_PROGRAM}")
    endif()
endif()
