#!/usr/bin/env bash
# The whole test suite from a clean checkout: installs what is missing, builds
# (warnings are errors), runs every ctest suite, the GUI suites under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
jobs=$(nproc)

cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

# The hub's audio exchange, the AAX library and the FFT plan pools' hand-over
# under ThreadSanitizer: builds them and their tests only (not JUCE), each
# test bounded in time.
aax_tests='^(AAX_|CACF|ZuAax)'
fft_tests='^(FftPlanPool|FixedRealFft)'
cmake --preset tsan
timeout 900 cmake --build --preset tsan -j "$jobs" --target zu_hub_tests zu_aax_tests zu_dsp_tests
timeout 600 ctest --preset tsan -R "^VornHub|$aax_tests|$fft_tests" --timeout 300

# The OpenGL toolkit's frames against resizes and writers on other threads,
# through the recording GL table (no display), under ThreadSanitizer.
timeout 2400 cmake --build --preset tsan -j "$jobs" --target zu_gui_ogl_tests zu_gui_widget_ogl_tests zu_gui_widget_input_tests zu_editor_tests
timeout 900 ctest --preset tsan-gui --timeout 300

# The processor base's threading (the audio thread beside the message
# thread's parameter sets) under ThreadSanitizer; this builds JUCE with it.
timeout 1800 cmake --build --preset tsan -j "$jobs" --target zu_core_tests
timeout 600 ctest --preset tsan -R '^ZuJuceProcessorBase.*Thread' --timeout 300

# Folder listings under AddressSanitizer, with a file name JUCE's own listing
# overflows its buffer on, the AAX library against hostile host data, and the
# grid's ownership and typed numbers (UBSan): builds those suites only.
cmake --preset asan
timeout 1800 cmake --build --preset asan -j "$jobs" --target zu_preset_tests zu_platform_tests zu_aax_tests zu_fuzz_aax_replay_tests zu_gui_widget_tests
timeout 600 ctest --preset asan -R "^(ZuFolderListingTest|ZuFolderEntriesTest|ZuPresetFoldersTest)|$aax_tests|^ZuFuzzAaxChunk|^(ZuJuceGridComponentTest|ZuJuceTextEditTest)" --timeout 300

# The GUI suites, screenshots included (saved under build/ci/screenshots).
xvfb-run -a ctest --preset ci-gui -j "$jobs"

# Fuzzing (clang, ASan and UBSan): each target for about a minute, starting
# from its committed corpus in a scratch copy. A crash fails the script.
fuzz_targets=(zu_fuzz_state_blob zu_fuzz_preset_file zu_fuzz_aax_chunk)
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs" --target "${fuzz_targets[@]}"
for target in "${fuzz_targets[@]}"; do
    input="${target#zu_fuzz_}"
    work=$(mktemp -d)
    cp tests/fuzz/corpus/"$input"/* "$work"/
    dict=()
    if [ -f "tests/fuzz/$input.dict" ]; then dict=(-dict="tests/fuzz/$input.dict"); fi
    echo "Fuzzing $target for 60 s"
    "build/fuzz/tests/fuzz/$target" "${dict[@]}" -max_total_time=60 -timeout=20 -rss_limit_mb=4096 \
        -artifact_prefix="build/fuzz/$target-" -print_final_stats=1 "$work"
    rm -rf "$work"
done

echo "All tests passed."
