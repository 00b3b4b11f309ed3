#!/usr/bin/env python3
"""A huge picture through our engine in a real window, beside what bare mpv needs to decode it.

Makes a 16000 x 16000 MJPEG clip and a 1080p one, then, in alternating runs: bare mpv
decoding the huge clip with no video output (`--vo=null`, its peak RSS), our window
playing the 1080p clip (the normal play's peak RSS), and our window playing the huge
clip (peak RSS, and the longest stall of a 1 ms probe timer on the UI thread while it
plays, apart from the window's start-up up to the first frame). Prints
the medians and whether they keep within the bound: peak RSS at most the normal play's
plus 1.5 x bare mpv's, and no UI stall over 50 ms. Exits 1 when they do not.

    bench/huge_picture.py --build build/bench [--runs 3] [--seconds 8]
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
from bench_common import LineReader, ensure_display, make_clip, peak_rss_mib, stop  # noqa: E402

SIDE = 16000
MAX_STALL_MS = 50.0
RSS_FACTOR = 1.5


def make_huge_clip(folder):
    clip = os.path.join(folder, f"huge{SIDE}.avi")
    if not os.path.exists(clip):
        subprocess.run(
            ["ffmpeg", "-v", "error", "-y", "-f", "lavfi",
             "-i", f"testsrc2=size={SIDE}x{SIDE}:rate=5:duration=2",
             "-c:v", "mjpeg", "-q:v", "31", "-pix_fmt", "yuvj420p", clip],
            check=True)
    return clip


def run_bare_decode(clip):
    """Peak RSS of bare mpv decoding the clip to its end without showing it."""
    proc = subprocess.run(
        ["/usr/bin/time", "-f", "%M", "mpv", "--no-config", "--vo=null", "--ao=null", "--hwdec=no",
         "--really-quiet", clip],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
    return int(proc.stderr.decode().strip().splitlines()[-1]) / 1024


def run_ours(binary, clip, seconds):
    """Peak RSS and the longest UI stall of our window playing the clip for a while."""
    env = dict(os.environ, PELK_MPV_HEADLESS="1")
    started = time.monotonic()
    proc = subprocess.Popen([binary, f"--clip={clip}", "--engine=mpv"], env=env,
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    reader = LineReader(proc.stdout)
    try:
        first = reader.wait_for(b'"first_frame"', started)
        start_stall = json.loads(reader.wait_for_line(b'"start_stalls"', started))["longest_ms"]
        proc.stdin.write(b"play\n")
        proc.stdin.flush()
        time.sleep(seconds)
        rss = peak_rss_mib(proc.pid)
        proc.stdin.write(b"quit\n")
        proc.stdin.flush()
        stalls = json.loads(reader.wait_for_line(b'"ui_stalls"', time.monotonic()))
        proc.wait(timeout=30)
        return {"first_frame_ms": (first - started) * 1000, "peak_rss_mib": rss,
                "start_ui_stall_ms": start_stall, "longest_ui_stall_ms": stalls["longest_ms"]}
    finally:
        stop(proc)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/bench")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=8)
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "pelk_huge_picture"))
    args = parser.parse_args()

    ensure_display(__file__, sys.argv)
    os.makedirs(args.work, exist_ok=True)
    print("making the clips ...", file=sys.stderr, flush=True)
    normal, huge = make_clip(args.work), make_huge_clip(args.work)
    binary = os.path.join(args.build, "bench", "engine_side_by_side")

    bare, ours_normal, ours_huge = [], [], []
    for i in range(args.runs):
        bare.append(run_bare_decode(huge))
        ours_normal.append(run_ours(binary, normal, args.seconds))
        ours_huge.append(run_ours(binary, huge, args.seconds))
        print(f"run {i + 1}: bare mpv --vo=null {bare[-1]:.0f} MiB, ours 1080p {json.dumps(ours_normal[-1])},"
              f" ours huge {json.dumps(ours_huge[-1])}", file=sys.stderr, flush=True)

    bare_mib = statistics.median(bare)
    normal_mib = statistics.median(r["peak_rss_mib"] for r in ours_normal)
    huge_mib = statistics.median(r["peak_rss_mib"] for r in ours_huge)
    stall = max(r["longest_ui_stall_ms"] for r in ours_huge)
    bound = normal_mib + RSS_FACTOR * bare_mib
    print(f"bare mpv decoding the huge clip (--vo=null): {bare_mib:.0f} MiB")
    print(f"ours, 1080p clip: {normal_mib:.0f} MiB; huge clip: {huge_mib:.0f} MiB (bound {bound:.0f})")
    start = max(r["start_ui_stall_ms"] for r in ours_huge)
    normal_start = max(r["start_ui_stall_ms"] for r in ours_normal)
    print(f"longest UI stall while the huge clip plays, over all runs: {stall:.1f} ms (bound {MAX_STALL_MS:.0f})")
    print(f"longest UI stall up to the first frame: huge clip {start:.1f} ms, 1080p clip {normal_start:.1f} ms")
    print(json.dumps({"bare_decode_mib": bare_mib, "normal_mib": normal_mib, "huge_mib": huge_mib,
                      "bound_mib": bound, "longest_ui_stall_ms": stall,
                      "runs": {"bare": bare, "normal": ours_normal, "huge": ours_huge}}))
    sys.exit(0 if huge_mib <= bound and stall <= MAX_STALL_MS else 1)


if __name__ == "__main__":
    main()
