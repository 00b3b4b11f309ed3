#!/usr/bin/env python3
"""Times a bare mpv against our engine through the player controller, side by side.

Both play the same generated 1080p clip in a real window (under Xvfb when there is no
display): load -> first frame, seek (while paused) -> first frame after it, CPU while
playing for a while, and peak RSS. Each side runs several times, alternating; the
medians and the ratios ours / mpv are printed, and the whole result as JSON.

    bench/side_by_side.py --build build/ci [--engine mpv|sim] [--runs 5] [--cpu-seconds 20] [--peers]

With --peers, the desktop players celluloid and haruna (bench/install_peers.sh installs
them) play the same clip in the same runs, their windows sized to the same video area:
first pixels on screen from process start, CPU while playing and peak RSS, with their
ratios to bare mpv.
"""

import argparse
import json
import os
import selectors
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

CLIP_SECONDS = 60
SEEK_TO = 30
SETTLE_SECONDS = 1.0
TIMEOUT_SECONDS = 60.0


def make_clip(folder):
    clip = os.path.join(folder, "clip1080.mp4")
    if not os.path.exists(clip):
        # Encoding a minute of 1080p takes a while: say so, or the script looks stuck.
        print(f"{os.path.basename(sys.argv[0])}: making the {CLIP_SECONDS} s 1080p test clip {clip} with ffmpeg "
              "(about 2 minutes, once)", file=sys.stderr, flush=True)
        subprocess.run(
            ["ffmpeg", "-v", "error", "-y",
             "-f", "lavfi", "-i", f"testsrc2=size=1920x1080:rate=30:duration={CLIP_SECONDS}",
             "-f", "lavfi", "-i", f"sine=frequency=440:duration={CLIP_SECONDS}",
             "-c:v", "libx264", "-preset", "veryfast", "-g", "60", "-pix_fmt", "yuv420p",
             "-c:a", "aac", "-shortest", "-f", "mp4", clip + ".part"],
            check=True)
        # Under its name only once whole: an interrupted run leaves no short clip behind.
        os.replace(clip + ".part", clip)
    return clip


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime, fields 14 and 15 of the whole line.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


class LineReader:
    """Waits for a line of a child's output that contains a marker."""

    def __init__(self, stream):
        self.stream = stream
        self.selector = selectors.DefaultSelector()
        self.selector.register(stream, selectors.EVENT_READ)
        self.buffer = b""
        # The line the last wait ended on.
        self.matched = b""

    def wait_for_line(self, marker, started):
        """The line itself."""
        self.wait_for(marker, started)
        return self.matched

    def wait_for(self, marker, started):
        deadline = started + TIMEOUT_SECONDS
        while True:
            while b"\n" in self.buffer:
                line, self.buffer = self.buffer.split(b"\n", 1)
                if marker in line:
                    self.matched = line
                    return time.monotonic()
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not self.selector.select(remaining):
                raise RuntimeError(f"timed out waiting for {marker!r}")
            chunk = os.read(self.stream.fileno(), 65536)
            if not chunk:
                raise RuntimeError(f"the player ended before {marker!r}")
            self.buffer += chunk


def measure(proc, reader, first_marker, seek_marker, send, started, cpu_window):
    first = reader.wait_for(first_marker, started)
    time.sleep(SETTLE_SECONDS)
    send("pause")
    time.sleep(SETTLE_SECONDS)
    seek_sent = time.monotonic()
    send("seek")
    seek_frame = reader.wait_for(seek_marker, seek_sent)
    send("play")
    cpu_start, wall_start = cpu_seconds(proc.pid), time.monotonic()
    time.sleep(cpu_window)
    cpu = (cpu_seconds(proc.pid) - cpu_start) / (time.monotonic() - wall_start) * 100
    return {
        "load_to_first_frame_ms": (first - started) * 1000,
        "seek_to_frame_ms": (seek_frame - seek_sent) * 1000,
        "cpu_percent": cpu,
        "peak_rss_mib": peak_rss_mib(proc.pid),
    }


# The bare side: the same window size, no sound device, no hardware decoding, and the
# log line that marks a first frame.
BARE_MPV = ["mpv", "--no-config", "--vo=gpu", "--gpu-sw=yes", "--hwdec=no", "--ao=null",
            "--keep-open=yes", "--geometry=1280x720", "--msg-level=all=warn,cplayer=v"]


def ensure_display(script, argv):
    """Runs the script again under a virtual X server when there is no display."""
    if os.environ.get("DISPLAY"):
        return
    if not shutil.which("xvfb-run"):
        sys.exit(f"{os.path.basename(script)}: no DISPLAY and no xvfb-run")
    os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", sys.executable,
                           os.path.abspath(script)] + argv[1:])


def run_mpv(clip, folder, cpu_window):
    sock_path = os.path.join(folder, "mpv.sock")
    if os.path.exists(sock_path):
        os.unlink(sock_path)
    args = BARE_MPV + [f"--input-ipc-server={sock_path}", clip]
    started = time.monotonic()
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    reader = LineReader(proc.stdout)
    ipc = socket.socket(socket.AF_UNIX)
    commands = {
        "pause": ["set_property", "pause", True],
        "play": ["set_property", "pause", False],
        "seek": ["seek", SEEK_TO, "absolute"],
        "quit": ["quit"],
    }

    connected = []

    def send(name):
        # The socket is there once the first frame is; nothing is sent before.
        if not connected:
            ipc.connect(sock_path)
            connected.append(True)
        ipc.sendall((json.dumps({"command": commands[name]}) + "\n").encode())

    try:
        # mpv logs "playback restart complete" once the first frame after a load or a
        # seek is on screen.
        marker = b"playback restart complete"
        result = measure(proc, reader, marker, marker, send, started, cpu_window)
        send("quit")
        proc.wait(timeout=10)
        return result
    finally:
        ipc.close()
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def run_ours(binary, engine, clip, cpu_window):
    # As the bare side: no sound device, no hardware decoding.
    env = dict(os.environ, PELK_MPV_HEADLESS="1")
    started = time.monotonic()
    proc = subprocess.Popen([binary, f"--clip={clip}", f"--engine={engine}"], env=env,
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    reader = LineReader(proc.stdout)
    commands = {"pause": "pause", "play": "play", "seek": f"seek {SEEK_TO}", "quit": "quit"}

    def send(name):
        proc.stdin.write((commands[name] + "\n").encode())
        proc.stdin.flush()

    try:
        result = measure(proc, reader, b'"first_frame"', b'"seek_frame"', send, started, cpu_window)
        send("quit")
        proc.wait(timeout=10)
        return result
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


# The desktop players measured beside ours with --peers: how each opens a file.
PEERS = {"celluloid": ["celluloid"], "haruna": ["haruna"]}
VIDEO_AREA = (1280, 720)


def window_of(pid, started):
    """The id of the process's first visible window, once it is mapped."""
    while time.monotonic() - started < TIMEOUT_SECONDS:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.02)
    raise RuntimeError(f"no window of process {pid}")


def window_shows_picture(window):
    """Whether the middle of the window holds more than one colour (the test clip does)."""
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                              capture_output=True, text=True).stdout
    values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
    x, y = int(values["X"]) + int(values["WIDTH"]) // 4, int(values["Y"]) + int(values["HEIGHT"]) // 2
    grab = subprocess.run(["ffmpeg", "-v", "error", "-f", "x11grab", "-video_size", "256x2",
                           "-i", f"{os.environ['DISPLAY']}+{x},{y}", "-frames:v", "1", "-f", "rawvideo",
                           "-pix_fmt", "rgb24", "-"], capture_output=True).stdout
    return len({grab[i:i + 3] for i in range(0, len(grab), 3)}) > 4


def run_peer(name, clip, cpu_window):
    env = dict(os.environ)
    started = time.monotonic()
    proc = subprocess.Popen(PEERS[name] + [clip], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        window = window_of(proc.pid, started)
        subprocess.run(["xdotool", "windowsize", window, str(VIDEO_AREA[0]), str(VIDEO_AREA[1])], check=False)
        while not window_shows_picture(window):
            if time.monotonic() - started > TIMEOUT_SECONDS:
                raise RuntimeError(f"{name} showed no picture")
        first = time.monotonic()
        time.sleep(SETTLE_SECONDS)
        cpu_start, wall_start = cpu_seconds(proc.pid), time.monotonic()
        time.sleep(cpu_window)
        cpu = (cpu_seconds(proc.pid) - cpu_start) / (time.monotonic() - wall_start) * 100
        return {"first_pixels_ms": (first - started) * 1000, "cpu_percent": cpu,
                "peak_rss_mib": peak_rss_mib(proc.pid)}
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def print_peers(mpv, peers):
    """Each peer's medians beside bare mpv's, with the ratios peer / mpv."""
    base = {"first_pixels_ms": mpv["load_to_first_frame_ms"], "cpu_percent": mpv["cpu_percent"],
            "peak_rss_mib": mpv["peak_rss_mib"]}
    print(f"{'median':28} {'mpv':>10}" + "".join(f" {n:>10} {'/mpv':>6}" for n in peers))
    for key in base:
        row = f"{key:28} {base[key]:10.1f}"
        for runs in peers.values():
            value = summarise(runs)[key]
            row += f" {value:10.1f} {value / base[key]:6.2f}"
        print(row)


def summarise(runs):
    keys = runs[0].keys()
    return {k: statistics.median(r[k] for r in runs) for k in keys}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/ci")
    parser.add_argument("--engine", default="mpv")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu-seconds", type=float, default=20)
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "pelk_side_by_side"))
    parser.add_argument("--peers", action="store_true", help="also celluloid and haruna")
    args = parser.parse_args()
    if args.peers:
        missing = [p for p in list(PEERS) + ["xdotool"] if not shutil.which(PEERS.get(p, [p])[0])]
        if missing:
            sys.exit(f"side_by_side: {', '.join(missing)} missing: run bench/install_peers.sh")

    ensure_display(__file__, sys.argv)

    os.makedirs(args.work, exist_ok=True)
    clip = make_clip(args.work)
    binary = os.path.join(args.build, "bench", "engine_side_by_side")
    mpv_runs, our_runs = [], []
    peer_runs = {name: [] for name in PEERS} if args.peers else {}
    for i in range(args.runs):
        mpv_runs.append(run_mpv(clip, args.work, args.cpu_seconds))
        our_runs.append(run_ours(binary, args.engine, clip, args.cpu_seconds))
        print(f"run {i + 1}: mpv {json.dumps(mpv_runs[-1])}\n       ours {json.dumps(our_runs[-1])}",
              file=sys.stderr)
        for name, runs in peer_runs.items():
            runs.append(run_peer(name, clip, args.cpu_seconds))
            print(f"       {name} {json.dumps(runs[-1])}", file=sys.stderr)

    mpv, ours = summarise(mpv_runs), summarise(our_runs)
    print(f"{'median':28} {'mpv':>10} {'ours':>10} {'ours/mpv':>9}")
    for key in mpv:
        ratio = ours[key] / mpv[key] if mpv[key] else float("nan")
        print(f"{key:28} {mpv[key]:10.1f} {ours[key]:10.1f} {ratio:9.2f}")
    if peer_runs:
        print_peers(mpv, peer_runs)
    print(json.dumps({"engine": args.engine, "runs": args.runs, "cpu_seconds": args.cpu_seconds,
                      "mpv": {"median": mpv, "runs": mpv_runs},
                      "ours": {"median": ours, "runs": our_runs},
                      "peers": {name: {"median": summarise(runs), "runs": runs}
                                for name, runs in peer_runs.items()}}))


if __name__ == "__main__":
    main()
