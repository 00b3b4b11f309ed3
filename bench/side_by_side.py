#!/usr/bin/env python3
"""Times a bare mpv against our engine through the player controller, side by side.

Both play the same generated 1080p clip in a 1280 x 720 window on a virtual X server
of their own (an empty screen, a session bus), ours also with a stand-in for the video
window's layers over the picture (a translucent control bar and a toast). Each run,
for each player: process start -> window mapped, -> first pixels of the picture on
screen, load -> first frame, seek (while paused) -> first frame after it, CPU and
frames presented a second while playing (as the player counts them, and as changes of the
picture on screen, for every player alike), and peak RSS. Players alternate within each
run; the medians and the ratios to bare mpv are printed, and the whole result as JSON.

    bench/side_by_side.py --build build/bench [--engine mpv|sim] [--runs 5] [--cpu-seconds 20]
                          [--video auto|gl|raster] [--peers]

--video chooses how our frames reach the window (auto: OpenGL where it runs on a
graphics processor, images otherwise). With --peers, the desktop players celluloid and
haruna (bench/install_peers.sh installs them) play the same clip in the same runs,
their windows sized to the same video area.
"""

import argparse
import json
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_common import (BARE_MPV, LineReader, ScreenChanges, ScreenWatch, cpu_seconds,  # noqa: E402
                          ensure_display, make_clip, peak_rss_mib, stop, window_of)

SEEK_TO = 30
SETTLE_SECONDS = 1.0
# Playing with the UI-stall probe on, after the CPU was counted.
STALL_SECONDS = 3.0
VIDEO_AREA = (1280, 720)


def cpu_while_playing(proc, cpu_window):
    """CPU of the process over a while from now, and how often the picture on screen
    changed meanwhile."""
    screen = ScreenChanges()
    try:
        time.sleep(SETTLE_SECONDS)
        screen.start()
        cpu_start, wall_start = cpu_seconds(proc.pid), time.monotonic()
        time.sleep(cpu_window)
        cpu = (cpu_seconds(proc.pid) - cpu_start) / (time.monotonic() - wall_start) * 100
        return cpu, screen.per_second()
    finally:
        screen.close()


def playing(proc, send, cpu_window):
    """CPU and pictures on screen while playing from now on for a while. Our UI-stall probe
    (a 1 ms timer, which bare mpv does not run) is stopped while the CPU is counted, and
    measures a few seconds of playing after."""
    send("play")
    send("quiet")
    cpu, on_screen = cpu_while_playing(proc, cpu_window)
    send("probe")
    time.sleep(STALL_SECONDS)
    return cpu, on_screen


def measure(proc, reader, watch, first_marker, seek_marker, send, started, cpu_window):
    """What every player of ours and bare mpv give: start-up, seek, CPU, memory."""
    _, mapped = window_of(proc.pid, started)
    first = reader.wait_for(first_marker, started)
    first_pixels = watch.first_pixels_ms()
    time.sleep(SETTLE_SECONDS)
    send("pause")
    time.sleep(SETTLE_SECONDS)
    seek_sent = time.monotonic()
    send("seek")
    seek_frame = reader.wait_for(seek_marker, seek_sent)
    cpu, on_screen = playing(proc, send, cpu_window)
    return {
        "window_shown_ms": (mapped - started) * 1000,
        "first_pixels_ms": first_pixels,
        "load_to_first_frame_ms": (first - started) * 1000,
        "seek_to_frame_ms": (seek_frame - seek_sent) * 1000,
        "cpu_percent": cpu,
        "screen_changes_per_second": on_screen,
        "peak_rss_mib": peak_rss_mib(proc.pid),
    }


class MpvIpc:
    """Commands to a bare mpv and its answers, over its JSON socket."""

    def __init__(self, path):
        self.path = path
        self.sock = None
        self.buffer = b""
        self.next_id = 1

    def send(self, command):
        # The socket is there once the first frame is; nothing is sent before.
        if self.sock is None:
            self.sock = socket.socket(socket.AF_UNIX)
            self.sock.connect(self.path)
        request_id = self.next_id
        self.next_id += 1
        self.sock.sendall((json.dumps({"command": command, "request_id": request_id}) + "\n").encode())
        return request_id

    def get(self, name):
        request_id = self.send(["get_property", name])
        while True:
            while b"\n" not in self.buffer:
                self.buffer += self.sock.recv(65536)
            line, self.buffer = self.buffer.split(b"\n", 1)
            reply = json.loads(line)
            if reply.get("request_id") == request_id:
                return reply.get("data")

    def close(self):
        if self.sock is not None:
            self.sock.close()


def run_mpv(clip, folder, cpu_window):
    sock_path = os.path.join(folder, "mpv.sock")
    if os.path.exists(sock_path):
        os.unlink(sock_path)
    watch = ScreenWatch()
    started = time.monotonic()
    proc = subprocess.Popen(BARE_MPV + [f"--input-ipc-server={sock_path}", clip],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    reader = LineReader(proc.stdout)
    ipc = MpvIpc(sock_path)
    commands = {
        "pause": ["set_property", "pause", True],
        "play": ["set_property", "pause", False],
        "seek": ["seek", SEEK_TO, "absolute"],
        "quit": ["quit"],
    }
    counted = {}

    def send(name):
        if name not in commands:
            return
        if name == "play":
            counted["frames"], counted["drops"] = ipc.get("estimated-frame-number"), ipc.get("frame-drop-count")
            counted["at"] = time.monotonic()
        ipc.send(commands[name])

    try:
        # mpv logs "playback restart complete" once the first frame after a load or a
        # seek is on screen.
        marker = b"playback restart complete"
        result = measure(proc, reader, watch, marker, marker, send, started, cpu_window)
        shown = (ipc.get("estimated-frame-number") - counted["frames"]) - (ipc.get("frame-drop-count") -
                                                                            counted["drops"])
        result["frames_per_second"] = shown / (time.monotonic() - counted["at"])
        send("quit")
        proc.wait(timeout=10)
        return result
    finally:
        ipc.close()
        watch.close()
        stop(proc)


def run_ours(binary, engine, video, overlay, clip, cpu_window):
    # As the bare side: no sound device, no hardware decoding.
    env = dict(os.environ, PELK_MPV_HEADLESS="1")
    watch = ScreenWatch()
    started = time.monotonic()
    proc = subprocess.Popen([binary, f"--clip={clip}", f"--engine={engine}", f"--video={video}",
                             f"--overlay={1 if overlay else 0}"], env=env,
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    reader = LineReader(proc.stdout)
    commands = {"pause": "pause", "play": "play", "seek": f"seek {SEEK_TO}", "quiet": "quiet", "probe": "probe",
                "quit": "quit"}

    def send(name):
        proc.stdin.write((commands[name] + "\n").encode())
        proc.stdin.flush()

    try:
        result = measure(proc, reader, watch, b'"first_frame"', b'"seek_frame"', send, started, cpu_window)
        send("quit")
        stalls = json.loads(reader.wait_for_line(b'"ui_stalls"', time.monotonic()))
        result["frames_per_second"] = stalls["painted"] / stalls["seconds"]
        result["longest_ui_stall_ms"] = stalls["longest_ms"]
        proc.wait(timeout=10)
        return result
    finally:
        watch.close()
        stop(proc)


# The desktop players measured beside ours with --peers: how each opens a file.
PEERS = {"celluloid": ["celluloid"], "haruna": ["haruna"]}


def run_peer(name, clip, cpu_window):
    watch = ScreenWatch()
    started = time.monotonic()
    proc = subprocess.Popen(PEERS[name] + [clip], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window, mapped = window_of(proc.pid, started)
        subprocess.run(["xdotool", "windowmove", window, "0", "0"], check=False)
        subprocess.run(["xdotool", "windowsize", window, str(VIDEO_AREA[0]), str(VIDEO_AREA[1])], check=False)
        first_pixels = watch.first_pixels_ms()
        cpu, on_screen = cpu_while_playing(proc, cpu_window)
        return {"window_shown_ms": (mapped - started) * 1000, "first_pixels_ms": first_pixels,
                "cpu_percent": cpu, "screen_changes_per_second": on_screen, "peak_rss_mib": peak_rss_mib(proc.pid)}
    finally:
        watch.close()
        stop(proc)


def played(run):
    """A run whose picture never changed on screen measured a stalled player, not playback."""
    return run.get("screen_changes_per_second", 0) > 0


def summarise(runs):
    kept = [r for r in runs if played(r)]
    if not kept:
        return {}
    return {k: statistics.median(r[k] for r in kept) for k in kept[0].keys()}


def print_table(medians):
    """One column a player, the ratio to bare mpv beside each value."""
    names = list(medians)
    keys = [k for k in medians["mpv"]] + sorted({k for m in medians.values() for k in m} - set(medians["mpv"]))
    print(f"{'median':24}" + "".join(f" {n:>12} {'/mpv':>5}" for n in names))
    for key in keys:
        row = f"{key:24}"
        for name in names:
            value = medians[name].get(key)
            base = medians["mpv"].get(key)
            if value is None:
                row += f" {'-':>12} {'':>5}"
            else:
                ratio = f"{value / base:5.2f}" if base else ""
                row += f" {value:12.1f} {ratio:>5}"
        print(row)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/bench")
    parser.add_argument("--engine", default="mpv")
    parser.add_argument("--video", default="auto", choices=["auto", "gl", "raster"])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu-seconds", type=float, default=20)
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "pelk_side_by_side"))
    parser.add_argument("--peers", action="store_true", help="also celluloid and haruna")
    args = parser.parse_args()
    needed = ["mpv", "ffmpeg", "xdotool"] + (list(PEERS) if args.peers else [])
    missing = [p for p in needed if not shutil.which(p)]
    if missing:
        sys.exit(f"side_by_side: {', '.join(missing)} missing: run scripts/install-deps.sh"
                 f"{' and bench/install_peers.sh' if args.peers else ''}")

    ensure_display(__file__, sys.argv)

    os.makedirs(args.work, exist_ok=True)
    clip = make_clip(args.work)
    binary = os.path.join(args.build, "bench", "engine_side_by_side")
    runs = {"mpv": [], "ours": [], "ours+overlay": []}
    if args.peers:
        runs.update({name: [] for name in PEERS})
    for i in range(args.runs):
        for name, results in runs.items():
            if name == "mpv":
                results.append(run_mpv(clip, args.work, args.cpu_seconds))
            elif name.startswith("ours"):
                results.append(run_ours(binary, args.engine, args.video, name == "ours+overlay", clip,
                                        args.cpu_seconds))
            else:
                results.append(run_peer(name, clip, args.cpu_seconds))
            note = "" if played(results[-1]) else " (nothing played: left out of the medians)"
            print(f"run {i + 1} {name}: {json.dumps(results[-1])}{note}", file=sys.stderr, flush=True)

    medians = {name: summarise(results) for name, results in runs.items()}
    for name, results in runs.items():
        stalled = sum(not played(r) for r in results)
        if stalled:
            print(f"{name}: {stalled} of {len(results)} runs showed no playback and are left out")
    print("load average at the end (1, 5, 15 min): " + ", ".join(f"{v:.2f}" for v in os.getloadavg()))
    print_table(medians)
    print(json.dumps({"engine": args.engine, "video": args.video, "runs": args.runs,
                      "cpu_seconds": args.cpu_seconds, "load_average": os.getloadavg(),
                      "players": {name: {"median": medians[name], "runs": results}
                                  for name, results in runs.items()}}))


if __name__ == "__main__":
    main()
