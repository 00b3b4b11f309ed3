#!/usr/bin/env python3
"""Time to first frame of a whole window against a bare mpv, process start included.

Ours: from starting `pelk_shell play FILE` (which starts the player window) to the
shell hearing "player.onPrepared", which the libmpv engine sends once the first frame
is decoded. Bare mpv: from starting `mpv FILE` to its "playback restart complete" line.
Both play the same generated 1080p clip in a real window (under Xvfb when there is no
display), without a sound device or hardware decoding; runs alternate, and the medians
and the ratio ours / mpv are printed, the whole result as JSON.

    bench/shell_first_frame.py --build build/bench [--runs 10]
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_common import BARE_MPV, LineReader, ensure_display, make_clip, stop  # noqa: E402


def time_mpv(clip):
    args = BARE_MPV + [clip]
    started = time.monotonic()
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        return (LineReader(proc.stdout).wait_for(b"playback restart complete", started) - started) * 1000
    finally:
        stop(proc)


def time_ours(shell, clip):
    env = dict(os.environ, PELK_MPV_HEADLESS="1")
    started = time.monotonic()
    proc = subprocess.Popen([shell, "play", clip, "--size", "1280x720"], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        return (LineReader(proc.stdout).wait_for(b'"event":"player.onPrepared"', started) - started) * 1000
    finally:
        stop(proc)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/bench")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "pelk-first-frame"))
    args = parser.parse_args()
    ensure_display(__file__, sys.argv)
    os.makedirs(args.work, exist_ok=True)
    clip = make_clip(args.work)
    shell = os.path.join(args.build, "bin", "pelk_shell")

    mpv_ms, ours_ms = [], []
    for i in range(args.runs):
        mpv_ms.append(time_mpv(clip))
        ours_ms.append(time_ours(shell, clip))
        print(f"run {i + 1}: mpv {mpv_ms[-1]:.0f} ms, ours {ours_ms[-1]:.0f} ms", file=sys.stderr)
    mpv, ours = statistics.median(mpv_ms), statistics.median(ours_ms)
    print(f"median first frame: mpv {mpv:.0f} ms, ours {ours:.0f} ms, ours/mpv {ours / mpv:.2f}")
    print(json.dumps({"mpv_ms": mpv_ms, "ours_ms": ours_ms, "mpv_median_ms": mpv, "ours_median_ms": ours,
                      "ratio": ours / mpv}))


if __name__ == "__main__":
    main()
