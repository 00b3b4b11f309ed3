#!/usr/bin/env python3
"""The player's CPU while the whole window plays the 1080p clip through libmpv, with the
control bar shown (the pointer resting on it) against hidden (the pointer off the
window, the bar faded out).

Real processes: `pelk_shell play CLIP` with the built `pelk_player` (engine mpv) in a
1280 x 720 window on a virtual X server of its own. Each run opens the window once and
measures both states for --seconds each, after a settling second; runs alternate which
state comes first. Prints each run, the sums and their ratio (goal: shown <= 1.15 x
hidden), the load average, and the whole result as JSON.

    bench/control_bar_cpu.py --build build/bench [--runs 2] [--seconds 20] [--shots DIR]

--shots saves a grab of the window in each state of each run, to see that the bar was
shown or hidden as the figures say.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_common import LineReader, cpu_seconds, ensure_display, make_clip, stop, window_of  # noqa: E402

WINDOW = (1280, 720)
SETTLE_SECONDS = 1.0
# The bar lies 10 px above the bottom of the video area and is 72 px high: a point of its
# button row that is on the bar whether or not the side panel narrows the video area
# (the bar spans 0-925 px beside the panel, 140-1138 px without it).
BAR_POINT = (470, WINDOW[1] - 10 - 20)


def player_of(shell):
    """The pid of the shell's player, once it has started it."""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        try:
            with open(f"/proc/{shell.pid}/task/{shell.pid}/children") as f:
                children = f.read().split()
        except FileNotFoundError:
            children = []
        if children:
            return int(children[0])
        time.sleep(0.05)
    raise RuntimeError("the shell started no player")


def cpu_percent(pid, seconds):
    cpu_start, wall_start = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - cpu_start) / (time.monotonic() - wall_start) * 100


def show_bar(window):
    # Two moves, so that the bar sees the pointer arrive and rest on it.
    x, y = BAR_POINT
    subprocess.run(["xdotool", "mousemove", "--window", window, str(x + 1), str(y),
                    "mousemove", "--window", window, str(x), str(y)], check=True)


def hide_bar(window):
    # Off the window (it is centred on the screen): the pointer's leave hides the bar.
    del window
    subprocess.run(["xdotool", "mousemove", "0", "0"], check=True)


def grab(window, path):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, check=True).stdout
    field = {line.split(":")[0].strip(): line.split(":")[1].strip() for line in info.splitlines() if ":" in line}
    x, y = field["Absolute upper-left X"], field["Absolute upper-left Y"]
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "x11grab", "-video_size", f"{field['Width']}x{field['Height']}",
                    "-i", f"{os.environ['DISPLAY']}+{x},{y}", "-frames:v", "1", path], check=True)


def one_run(build, clip, seconds, shown_first, shots=None, run_index=0):
    shell_bin = os.path.join(build, "bin", "pelk_shell")
    player_bin = os.path.join(build, "bin", "pelk_player")
    env = dict(os.environ, PELK_MPV_HEADLESS="1")
    started = time.monotonic()
    shell = subprocess.Popen(
        [shell_bin, "play", clip, "--player", player_bin, "--size", f"{WINDOW[0]}x{WINDOW[1]}"],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    try:
        reader = LineReader(shell.stdout)
        reader.wait_for(b'"event":"player.onStart"', started)
        player = player_of(shell)
        window, _ = window_of(player, started)
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        states = [("shown", show_bar), ("hidden", hide_bar)]
        if not shown_first:
            states.reverse()
        result = {}
        for name, put in states:
            put(window)
            time.sleep(SETTLE_SECONDS)
            result[name] = cpu_percent(player, seconds)
            if shots:
                grab(window, os.path.join(shots, f"run{run_index + 1}_{name}.png"))
        return result
    finally:
        stop(shell)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/bench")
    parser.add_argument("--runs", type=int, default=2)
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--shots", help="a folder for a grab of each state")
    args = parser.parse_args()
    ensure_display(__file__, sys.argv)
    if 2 * (args.seconds + SETTLE_SECONDS) + 5 > 60:
        sys.exit("the clip runs 60 s: at most 22 s a state")
    folder = os.path.join(tempfile.gettempdir(), "pelk_bench")
    os.makedirs(folder, exist_ok=True)
    clip = make_clip(folder)
    runs = []
    for i in range(args.runs):
        if args.shots:
            os.makedirs(args.shots, exist_ok=True)
        run = one_run(args.build, clip, args.seconds, shown_first=(i % 2 == 0), shots=args.shots, run_index=i)
        runs.append(run)
        print(f"run {i + 1}: shown {run['shown']:.1f} %, hidden {run['hidden']:.1f} % "
              f"({run['shown'] / run['hidden']:.3f} x)", flush=True)
    shown = sum(r["shown"] for r in runs)
    hidden = sum(r["hidden"] for r in runs)
    load = os.getloadavg()
    print(f"player CPU, bar shown / hidden: {shown / len(runs):.1f} % / {hidden / len(runs):.1f} % "
          f"= {shown / hidden:.3f} x (goal <= 1.15 x); load {load[0]:.1f} {load[1]:.1f} {load[2]:.1f}")
    print(json.dumps({"runs": runs, "ratio": shown / hidden, "load": load}))
    return 0 if shown / hidden <= 1.15 else 1


if __name__ == "__main__":
    sys.exit(main())
