#!/usr/bin/env bash
# The main job: installs what is missing, builds both plug-ins (Release),
# installs them into ~/.vst3 and runs them in our headless host.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target Pivlo64_VST3 Brixel64_VST3 zu_host

vst3_dir="${HOME}/.vst3"
mkdir -p "$vst3_dir"
for bundle in build/release/plugins/*/*_artefacts/Release/VST3/*.vst3; do
    rm -rf "${vst3_dir:?}/$(basename "$bundle")"
    cp -r "$bundle" "$vst3_dir/"
    echo "installed $vst3_dir/$(basename "$bundle")"
done

build/release/tools/zu_host/zu_host "$vst3_dir/Pivlo64.vst3" "$vst3_dir/Brixel64.vst3"
