#!/usr/bin/env python3
"""The memory of one video window switched between cloud files many times.

Starts the stand-in cloud and `pelk_shell play` on a cloud file in a real window (under
`xvfb-run` when there is no display), then asks the window for another cloud file
(`window.videoChanged`) again and again, in turn among the stand-in's videos. After each
switch it waits until the new video plays and the window has been quiet for a moment,
then reads the player's resident memory. Prints the curve and whether the memory after
the last switch stays within 10 % of the memory after switch 15. Exits 1 when it does not.

    bench/switch_memory.py --build build/bench [--switches 60] [--settle 1.5]
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from side_by_side import LineReader, ensure_display  # noqa: E402

FILES = ["drive_v1", "drive_v4", "drive_dub"]
REFERENCE_SWITCH = 15
TOLERANCE = 0.10


def status_mib(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    return float("nan")


def threads_and_descriptors(pid):
    return len(os.listdir(f"/proc/{pid}/task")), len(os.listdir(f"/proc/{pid}/fd"))


def child_pid(pid, timeout=60):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children") as f:
                children = f.read().split()
            if children:
                return int(children[0])
        time.sleep(0.1)
    raise RuntimeError("the shell started no player")


def start_cloud(build, media):
    cloud = subprocess.Popen([os.path.join(build, "fake_cloud", "fake_cloud"), f"--media={media}"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    port = cloud.stdout.readline().decode().strip()
    if not port:
        raise RuntimeError("the stand-in cloud did not start")
    return cloud, f"http://127.0.0.1:{port}"


class Window:
    """The shell and its player window, read through the shell's JSON log."""

    def __init__(self, build, origin, first):
        env = dict(os.environ, PELK_DAILY_CLOUD_HOST=origin, PELK_DAILY_WEB_HOST=origin,
                   QT_QPA_PLATFORM="xcb", PELK_MPV_HEADLESS="1")
        self.shell = subprocess.Popen(
            [os.path.join(build, "bin", "pelk_shell"), "play", first, "--env", "daily",
             "--player", os.path.join(build, "bin", "pelk_player")],
            env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.reader = LineReader(self.shell.stdout)
        self.player = child_pid(self.shell.pid)
        self.player_id = None
        launch = json.loads(self.reader.wait_for_line(b'"launch"', time.monotonic()))
        for argument in launch.get("arguments", []):
            if argument.startswith("--playerId="):
                self.player_id = argument.split("=", 1)[1]

    def wait_playing(self):
        self.reader.wait_for(b'"player.onStart"', time.monotonic())

    def quiet(self, seconds):
        """Reads (and drops) the log for a while, so that the shell never blocks on it."""
        deadline = time.monotonic() + seconds
        while (remaining := deadline - time.monotonic()) > 0:
            if self.reader.selector.select(remaining):
                chunk = os.read(self.shell.stdout.fileno(), 65536)
                if not chunk:
                    raise RuntimeError("the player ended")
                self.reader.buffer += chunk
        self.reader.buffer = self.reader.buffer[self.reader.buffer.rfind(b"\n") + 1:]

    def switch(self, fid, t0):
        data = {"playerId": self.player_id, "type": "cloud", "subType": "video", "from": "shell",
                "fid": fid, "t0": str(t0)}
        self.send(f"window.videoChanged {json.dumps(data)}")

    def send(self, line):
        self.shell.stdin.write(line.encode() + b"\n")
        self.shell.stdin.flush()

    def close(self):
        if self.shell.poll() is None:
            self.send("window.close {}")
            try:
                self.shell.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.shell.kill()
                self.shell.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/bench")
    parser.add_argument("--switches", type=int, default=60)
    parser.add_argument("--settle", type=float, default=1.5,
                        help="seconds of quiet after each switch's start before memory is read")
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "pelk_switch_memory"))
    args = parser.parse_args()

    ensure_display(__file__, sys.argv)
    os.makedirs(args.work, exist_ok=True)
    cloud, origin = start_cloud(args.build, args.work)
    window = None
    try:
        window = Window(args.build, origin, FILES[0])
        window.wait_playing()
        window.quiet(args.settle)
        curve = []
        for n in range(1, args.switches + 1):
            window.switch(FILES[n % len(FILES)], int(time.time() * 1000))
            window.wait_playing()
            window.quiet(args.settle)
            rss = status_mib(window.player, "VmRSS")
            threads, fds = threads_and_descriptors(window.player)
            curve.append({"switch": n, "rss_mib": round(rss, 1), "threads": threads, "fds": fds})
            print(f"switch {n}: {rss:.1f} MiB, {threads} threads, {fds} descriptors", file=sys.stderr, flush=True)
    finally:
        if window:
            window.close()
        cloud.terminate()
        cloud.wait()

    reference = curve[min(REFERENCE_SWITCH, len(curve)) - 1]["rss_mib"]
    last = curve[-1]["rss_mib"]
    growth = (last - reference) / reference
    print(f"after switch {REFERENCE_SWITCH}: {reference:.1f} MiB; after switch {len(curve)}: {last:.1f} MiB "
          f"({growth * 100:+.1f} %, bound {TOLERANCE * 100:.0f} %)")
    print(json.dumps({"reference_mib": reference, "last_mib": last, "growth": growth, "curve": curve}))
    sys.exit(0 if growth <= TOLERANCE else 1)


if __name__ == "__main__":
    main()
