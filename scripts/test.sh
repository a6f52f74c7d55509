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

# The hub's audio exchange and the FFT plan pools' hand-over under
# ThreadSanitizer: builds them and their tests only (not JUCE), each test
# bounded in time.
cmake --preset tsan
timeout 900 cmake --build --preset tsan -j "$jobs" --target zu_hub_tests zu_dsp_tests
timeout 600 ctest --preset tsan -R '^VornHub|^FftPlanPool|^FixedRealFft' --timeout 300

xvfb-run -a ctest --preset ci-gui -j "$jobs"

# Fuzzing (clang, ASan and UBSan): each target for about a minute, starting
# from its committed corpus in a scratch copy. A crash fails the script.
fuzz_targets=(zu_fuzz_state_blob zu_fuzz_preset_file)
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
