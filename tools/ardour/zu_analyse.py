#!/usr/bin/env python3
"""What the capture processors of a run kept, checked sample by sample.

zu_analyse.py <output folder> [rate]

Each Brixel64 track's output should be the engine-clock signal 4096 samples
of processing late (A and B alike). For every sample the output is compared
with that; a wrong sample is told apart as silence, a copy of another sample
of the signal (how far off), or neither (a fade or a mix). Each transition
of the transport the capture saw (start, stop, locate, loop wrap) is listed
with the wrong samples that follow it until the next, and the level of the
sine channel in 10 ms windows against what it should be.
"""
import math
import os
import struct
import sys

LATENCY = 4096
COUNTER = 1 << 20
WINDOW = 480  # samples of one level window (10 ms at 48 kHz)


def expected_values(u, rate):
    """The signal's two channels at engine clock u, as the generator makes them (floats)."""
    if u < 0:
        return 0.0, 0.0
    a = ((u % COUNTER) + 1) / COUNTER
    b = 0.5 * math.sin(2 * math.pi * 1000 / rate * (u % (rate * 48)))
    return struct.unpack("<ff", struct.pack("<ff", a, b))


def read_capture(path):
    blocks = []
    with open(path, "rb") as f:
        data = f.read()
    pos = 0
    while pos + 16 <= len(data):
        t, n, transport, rolling = struct.unpack_from("<iiii", data, pos)
        pos += 16
        ch0 = struct.unpack_from("<%df" % n, data, pos)
        pos += 4 * n
        ch1 = struct.unpack_from("<%df" % n, data, pos)
        pos += 4 * n
        blocks.append((t, n, transport, rolling, ch0, ch1))
    return blocks


def classify(actual, wanted, t):
    if actual == wanted:
        return None
    if actual == 0.0:
        return "silence"
    u = round(actual * COUNTER) - 1
    if ((u % COUNTER) + 1) / COUNTER == actual:
        off = (t - LATENCY - u) % COUNTER
        if off > COUNTER // 2:
            off -= COUNTER
        return "copy %+d" % off
    return "mixed"


def transitions(blocks, actions, rate):
    """(engine clock, kind) of each change the capture saw in the transport:
    the transport starting or stopping (a locate while playing is a stop and
    a start in Ardour), or going back while it plays (a loop wrap, named by the
    loop's length). Ardour cuts the cycle of a wrap in two: one change a cycle."""
    loops = [(clock, (lambda a, b: (int(b) - int(a)) / rate)(*what.split()[1:3])) for clock, _, what in actions if what.startswith("loop ")]
    result = []
    prev = None
    first_play = True
    for t, n, transport, rolling, _, _ in blocks:
        if prev is not None:
            pt, pn, ptransport, prolling = prev
            kind = None
            if rolling and not prolling:
                kind = "first play" if first_play else "start"
                first_play = False
            elif prolling and not rolling:
                kind = "stop"
            elif rolling and transport < ptransport:
                lengths = [length for clock, length in loops if clock <= t]
                kind = "wrap, %g s loop" % lengths[-1] if lengths else "jump back"
            if kind is not None and not (result and t - result[-1][0] < 2048 and result[-1][1] == kind):
                result.append((t, kind))
        prev = (t, n, transport, rolling)
    return result


def analyse(path, actions, rate):
    blocks = read_capture(path)
    if not blocks:
        return None
    begin = blocks[0][0] + 2 * LATENCY  # the plug-ins' first output is their delay lines' silence
    wrong = []
    windows = []
    acc_a = acc_w = 0.0
    count = 0
    win_start = None
    total = 0
    rolling_at = {}
    for t0, n, transport, rolling, ch0, ch1 in blocks:
        for i in range(n):
            t = t0 + i
            if t < begin:
                continue
            total += 1
            rolling_at[t // 1024] = rolling
            w0, w1 = expected_values(t - LATENCY, rate)
            kind = classify(ch0[i], w0, t)
            if kind is None and ch1[i] != w1:
                kind = "mixed"
            if kind is not None:
                wrong.append((t, kind))
            if win_start is None:
                win_start = t
            acc_a += ch1[i] * ch1[i]
            acc_w += w1 * w1
            count += 1
            if count == WINDOW:
                db = 10 * math.log10(acc_a / acc_w) if acc_a > 0 and acc_w > 0 else (-200.0 if acc_w > 0 else 0.0)
                windows.append((win_start, db))
                acc_a = acc_w = 0.0
                count = 0
                win_start = None
    return transitions(blocks, actions, rate), wrong, windows, total, rolling_at


def summarise(name, result, rate):
    """Each transition gets the half second after it (a start also the preroll
    before it, in which Ardour has its plug-ins play already); what lies
    outside every such window counts as standing or playing."""
    marks, wrong, windows, total, rolling_at = result
    print("== %s: %d samples checked, %d wrong (%.2f%% right)" % (name, total, len(wrong), 100.0 * (total - len(wrong)) / max(total, 1)))
    after = rate // 2
    preroll = 8192
    spans = []
    for i, (t, kind) in enumerate(marks):
        lo = t - preroll if kind in ("start", "first play") else t
        hi = t + after
        if i + 1 < len(marks):
            nt, nkind = marks[i + 1]
            hi = min(hi, nt - preroll if nkind in ("start", "first play") else nt)
        if spans:
            lo = max(lo, spans[-1][1])
        spans.append((lo, max(lo, hi), kind, t))

    def span_of(t):
        lo, hi = 0, len(spans)
        while lo < hi:
            mid = (lo + hi) // 2
            if spans[mid][1] <= t:
                lo = mid + 1
            else:
                hi = mid
        if lo < len(spans) and spans[lo][0] <= t < spans[lo][1]:
            return lo
        return None

    stats = {}
    per_span = {}

    def row(kind):
        return stats.setdefault(kind, {"count": 0, "disturbed": set(), "wrong": 0, "lo": 0.0, "hi": 0.0})

    for lo, hi, kind, t in spans:
        row(kind)["count"] += 1
    for t, what in wrong:
        s = span_of(t)
        kind = spans[s][2] if s is not None else ("playing" if rolling_at.get(t // 1024) else "standing")
        r = row(kind)
        r["wrong"] += 1
        r["disturbed"].add(s)
        per_span.setdefault(s, {}).setdefault(what, 0)
        per_span[s][what] += 1
    for t, db in windows:
        s = span_of(t)
        kind = spans[s][2] if s is not None else ("playing" if rolling_at.get(t // 1024) else "standing")
        r = row(kind)
        r["lo"] = min(r["lo"], db)
        r["hi"] = max(r["hi"], db)

    for s, kinds in sorted(per_span.items(), key=lambda kv: (kv[0] is None, kv[0] or 0)):
        if s is None:
            continue
        lo, hi, kind, t = spans[s]
        detail = ", ".join("%s: %d" % kv for kv in sorted(kinds.items(), key=lambda kv: -kv[1])[:4])
        print("  %-16s at clock %9d: %6d wrong (%s)" % (kind, t, sum(kinds.values()), detail))
    print("  %-16s %5s %9s %8s %8s %8s" % ("", "count", "disturbed", "wrong", "min dB", "max dB"))
    for kind, st in stats.items():
        print("  %-16s %5s %9d %8d %+8.2f %+8.2f" % (kind, st["count"] if st["count"] else "", len(st["disturbed"]), st["wrong"], st["lo"], st["hi"]))


def main():
    folder = sys.argv[1]
    rate = int(sys.argv[2]) if len(sys.argv) > 2 else 48000
    actions = []
    with open(os.path.join(folder, "actions.txt")) as f:
        for line in f:
            clock, transport, what = line.rstrip("\n").split(" ", 2)
            actions.append((int(clock), int(transport), what))
    ok = True
    for name in sorted(os.listdir(folder)):
        if name.endswith(".bin"):
            result = analyse(os.path.join(folder, name), actions, rate)
            if result is None:
                print("== %s: nothing captured" % name)
                ok = False
                continue
            summarise(name[:-4], result, rate)
            ok = ok and not result[1]
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
