# Sanitizers apply to every target, JUCE included, so that the whole process
# shares one configuration.

if(ZU_SANITIZE)
    string(REPLACE ";" "," _zu_sanitizers "${ZU_SANITIZE}")
    add_compile_options(-fsanitize=${_zu_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${_zu_sanitizers})

    # UBSan's vptr check takes any object whose virtual base lies more than 1 MiB
    # from its start for a broken one. The product processors are such objects:
    # several MB of parameter records, with the hub interface (vorncom::IVorn) as a
    # virtual base after them, so every call on that part would be reported.
    if("undefined" IN_LIST ZU_SANITIZE)
        add_compile_options(-fno-sanitize=vptr)
    endif()
endif()

# Fuzzers learn from the coverage of everything they drive, JUCE included.
if(ZU_BUILD_FUZZERS AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Fuzzing needs coverage from every library the fuzz targets reach (JUCE's
# XML parser included); only the fuzz executables link libFuzzer's main.
if(ZU_BUILD_FUZZERS AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
