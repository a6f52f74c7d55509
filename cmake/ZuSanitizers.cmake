# Sanitizers apply to every target, JUCE included, so that the whole process
# shares one configuration.

if(ZU_SANITIZE)
    string(REPLACE ";" "," _zu_sanitizers "${ZU_SANITIZE}")
    add_compile_options(-fsanitize=${_zu_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${_zu_sanitizers})
endif()

# Fuzzing needs coverage from every library the fuzz targets reach (JUCE's
# XML parser included); only the fuzz executables link libFuzzer's main.
if(ZU_BUILD_FUZZERS AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
