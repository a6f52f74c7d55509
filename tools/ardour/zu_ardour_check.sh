#!/usr/bin/env bash
# Brixel64's B against A in Ardour 7, headless: a session with a Pivlo64 track
# and two Brixel64 tracks (B selected, A selected), every track fed a signal of
# the engine's clock, every Brixel64's output kept sample by sample; played
# with the transport stopped, the first Play, stops and starts (half after a
# locate), locates while rolling and loop wraps (2 s and 0.5 s); then each
# output checked against the signal 4096 samples late. Not run by CI (CI does
# not install Ardour).
#
#   tools/ardour/zu_ardour_check.sh <bundles> <work> [rate] [block] [order] [starts] [wraps]
#
# <bundles>: a folder with Pivlo64.vst3, Brixel64.vst3 and the hub library
# "Tovian VornComLib 64bit.so". <work>: a scratch folder (emptied), which
# becomes the HOME Ardour runs in (its ~/.vst3 and Lua scripts) and holds
# the common files folder with the hub, the session and the captures.
# [order]: pivlo-first (default) or brixel-first, the tracks' order.
# Needs ardour7-lua (Debian's ardour) and python3; takes about two minutes
# (Ardour's dummy backend runs in real time).
#
# Prints per track (XB: B selected, XA: A selected) each disturbed transition
# and a table: per kind of transition (and for the rest of the time, standing
# or playing) how many there were, how many had a wrong sample, the wrong
# samples, and the lowest and highest level of the 1 kHz channel in 10 ms
# windows against what it should be (dB). A wrong sample is silence, a copy
# of another sample of the signal ("copy +1024": one block late), or a mix.
# Exits non-zero when any captured sample is wrong.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bundles=$(cd "$1" && pwd)
work=$2
rate=${3:-48000}
block=${4:-1024}
order=${5:-pivlo-first}
starts=${6:-20}
wraps=${7:-12}

rm -rf "$work"
mkdir -p "$work/home/.vst3" "$work/home/.config/ardour7/scripts" "$work/common/Tovian Audio" "$work/captures"
work=$(cd "$work" && pwd)
cp -r "$bundles/Pivlo64.vst3" "$bundles/Brixel64.vst3" "$work/home/.vst3/"
cp "$bundles/Tovian VornComLib 64bit.so" "$work/common/Tovian Audio/"
cp "$here/zu_signal.lua" "$here/zu_capture.lua" "$work/home/.config/ardour7/scripts/"

export HOME="$work/home" ZU_COMMON_FILES_DIR="$work/common"
quiet() { grep -v -e '^$' -e 'call-slot' -e 'call slot' || true; }

# Ardour lists the VST3 plug-ins its scanner has indexed, when the index is
# newer than the module (to the second): the copies are made older first.
find "$work/home/.vst3" -exec touch -d '1 minute ago' {} +
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -q -f \
    "$HOME/.vst3/Pivlo64.vst3" "$HOME/.vst3/Brixel64.vst3" > "$work/scan.log" 2>&1

ardour7-lua "$here/zu_setup_session.lua" "$work/session" "$rate" "$block" "$order" 2>&1 | quiet > "$work/setup.log"

# The loop range goes into the saved session (Ardour's Lua has no way to make one).
python3 - "$work/session/zu.ardour" "$rate" <<'PY'
import sys
path, rate = sys.argv[1], int(sys.argv[2])
text = open(path).read()
ticks = 282240000 // rate  # superclock ticks per sample (the session's TempoMap says 282240000 per second)
loop = ('<Locations>\n    <Location id="999999" name="Loop" start="a%d" end="a%d" flags="IsAutoLoop" '
        'locked="0" timestamp="0" cue="0"/>\n  </Locations>') % (20 * rate * ticks, 22 * rate * ticks)
assert '<Locations/>' in text, "the session already has locations"
open(path, "w").write(text.replace('<Locations/>', loop))
PY

ardour7-lua "$here/zu_run_session.lua" "$work/session" "$work/captures" "$starts" "$wraps" 2>&1 | quiet > "$work/run.log"
python3 "$here/zu_analyse.py" "$work/captures" "$rate"
