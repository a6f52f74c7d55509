#!/usr/bin/env bash
# The main job: installs what is missing, builds both plug-ins and the stand-in
# hub (Release), installs the bundles into ~/.vst3 and the hub where the
# plug-ins look for it, then plays a short session in our headless host:
# Pivlo64 on one track, Brixel64 on another, linked through the hub, and a
# blind test clicked in a second Brixel64's editor on a third. The session's
# audio and the editor's screenshots go into build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target Pivlo64_VST3 Brixel64_VST3 zu_vorncom_hub zu_demo

echo
vst3_dir="${HOME}/.vst3"
mkdir -p "$vst3_dir"
for bundle in build/release/plugins/*/*_artefacts/Release/VST3/*.vst3; do
    rm -rf "${vst3_dir:?}/$(basename "$bundle")"
    cp -r "$bundle" "$vst3_dir/"
    echo "installed $vst3_dir/$(basename "$bundle")"
done

# The hub goes into the common program files folder ($ZU_COMMON_FILES_DIR,
# default /usr/local/lib) + "/Tovian Audio", which may need root.
sudo_cmd=""
if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
$sudo_cmd cmake --install build/release --component hub

echo
# The editor needs an X display: a virtual one of our own.
xvfb-run -a -s "-screen 0 1280x1024x24" build/release/tools/zu_demo/zu_demo build/demo "$vst3_dir/Pivlo64.vst3" "$vst3_dir/Brixel64.vst3"
