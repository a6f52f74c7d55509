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
xvfb-run -a ctest --preset ci-gui -j "$jobs"

echo "All tests passed."
