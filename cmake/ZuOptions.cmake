# Build switches shared by every target.

option(ZU_BUILD_TESTS "Build the GoogleTest suites and register them with ctest" ON)
option(ZU_BUILD_BENCHMARKS "Build the Google Benchmark programs" ON)
option(ZU_BUILD_FUZZERS "Build the libFuzzer targets (clang only)" OFF)
option(ZU_WERROR "Treat compiler warnings as errors in our own code" OFF)
option(ZU_USE_CCACHE "Use ccache when it is installed" ON)
option(ZU_PRECOMPILE_HEADERS "Precompile JUCE's and GoogleTest's headers once per build (cmake/ZuCompileTime.cmake)" ON)
option(ZU_UNITY_TESTS "Compile each test suite's sources in batches (cmake/ZuCompileTime.cmake)" ON)
set(ZU_UNITY_BATCH_SIZE 8 CACHE STRING "Test sources per batch in a unity build")
set(ZU_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address;undefined or thread")

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Debug CACHE STRING "Build type" FORCE)
endif()

# ccache takes an object built with a precompiled header only when it may
# skip checks that do not hold for one (the header's macros, its time
# stamps), and hashes the header (some 400 MB) once per build, not once per
# object, with its inode cache: said here, so that the user's own ccache
# configuration stays as it is.
if(ZU_USE_CCACHE)
    find_program(ZU_CCACHE_PROGRAM ccache)
    if(ZU_CCACHE_PROGRAM)
        set(_zu_launcher "${ZU_CCACHE_PROGRAM}")
        if(ZU_PRECOMPILE_HEADERS)
            set(_zu_launcher env
                "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
                CCACHE_INODECACHE=true "${ZU_CCACHE_PROGRAM}")
        endif()
        set(CMAKE_C_COMPILER_LAUNCHER ${_zu_launcher})
        set(CMAKE_CXX_COMPILER_LAUNCHER ${_zu_launcher})
    endif()
endif()
