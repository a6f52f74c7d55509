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

# The hub's audio exchange under ThreadSanitizer: builds the hub and its tests
# only (not JUCE), each test bounded in time.
cmake --preset tsan
timeout 900 cmake --build --preset tsan -j "$jobs" --target zu_hub_tests
timeout 600 ctest --preset tsan -R '^VornHub' --timeout 300

xvfb-run -a ctest --preset ci-gui -j "$jobs"

echo "All tests passed."
