"""What the benchmark scripts share: the test clip, a virtual display, reading a child's
output, its CPU time and peak memory, watching the screen for a picture, and stopping it."""

import os
import selectors
import shutil
import subprocess
import sys
import threading
import time

CLIP_SECONDS = 60
TIMEOUT_SECONDS = 60.0

# The bare side: the same window size, no sound device, no hardware decoding, and the
# log line that marks a first frame.
BARE_MPV = ["mpv", "--no-config", "--vo=gpu", "--gpu-sw=yes", "--hwdec=no", "--ao=null",
            "--keep-open=yes", "--geometry=1280x720+0+0", "--msg-level=all=warn,cplayer=v"]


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


def ensure_display(script, argv):
    """Runs the script again under a virtual X server when there is no display, with a
    session bus as a desktop has one (without it, toolkits wait at start for one that
    never comes)."""
    if os.environ.get("DISPLAY"):
        return
    if not shutil.which("xvfb-run"):
        sys.exit(f"{os.path.basename(script)}: no DISPLAY and no xvfb-run")
    command = ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", sys.executable, os.path.abspath(script)] + argv[1:]
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS") and shutil.which("dbus-run-session"):
        command = ["dbus-run-session", "--"] + command
    os.execvp(command[0], command)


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


def stop(proc, grace=10):
    """Ends a child that is still running: asked first, then killed."""
    if proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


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


def colourful(pixels):
    """The distinct clearly coloured pixels of an RGB row: the test clip has many, the
    players' own surfaces and text (greys) none."""
    found = set()
    # Every fourth pixel is plenty, and keeps up with the grabber.
    for i in range(0, len(pixels) - 2, 12):
        rgb = pixels[i:i + 3]
        if max(rgb) - min(rgb) > 48:
            found.add(rgb)
    return found


class ScreenWatch:
    """From the moment it is made: when a process's first window was mapped, and when a
    picture (more than a few clear colours) first showed in a row of the screen that crosses
    every player's video area (each opens its window at the top left of an empty
    virtual screen)."""

    ROW = 400
    WIDTH = 1280

    def __init__(self):
        self.started = time.monotonic()
        self.picture_at = None
        self.grabber = subprocess.Popen(
            # Each row as it was grabbed, none repeated to keep a steady rate.
            ["ffmpeg", "-v", "error", "-f", "x11grab", "-framerate", "100", "-video_size", f"{self.WIDTH}x1",
             "-i", f"{os.environ['DISPLAY']}+0,{self.ROW}", "-fps_mode", "passthrough",
             "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.thread = threading.Thread(target=self._watch, daemon=True)
        self.thread.start()

    def _watch(self):
        size = self.WIDTH * 3
        while self.picture_at is None:
            row = self.grabber.stdout.read(size)
            if len(row) < size:
                return
            if len(colourful(row)) > 4:
                self.picture_at = time.monotonic()

    def first_pixels_ms(self):
        deadline = self.started + TIMEOUT_SECONDS
        while self.picture_at is None and time.monotonic() < deadline:
            time.sleep(0.01)
        if self.picture_at is None:
            raise RuntimeError("no picture reached the screen")
        return (self.picture_at - self.started) * 1000

    def close(self):
        stop(self.grabber, grace=2)
        self.thread.join(timeout=2)


class ScreenChanges:
    """How many times a second the picture on screen changes while it is made: a column of
    the screen through every player's video area, grabbed faster than the clip's frame rate,
    counted each time it differs from the grab before (the test clip's every frame differs
    along it). This counts the frames that reached the screen, whoever drew them."""

    X = 640
    TOP = 120
    HEIGHT = 480
    RATE = 100

    def __init__(self):
        self.changes = 0
        self.grabber = subprocess.Popen(
            ["ffmpeg", "-v", "error", "-f", "x11grab", "-framerate", str(self.RATE), "-video_size",
             f"1x{self.HEIGHT}", "-i", f"{os.environ['DISPLAY']}+{self.X},{self.TOP}", "-fps_mode", "passthrough",
             "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.counting = False
        self.thread = threading.Thread(target=self._watch, daemon=True)
        self.thread.start()

    def _watch(self):
        size = self.HEIGHT * 3
        last = None
        while True:
            column = self.grabber.stdout.read(size)
            if len(column) < size:
                return
            if self.counting and last is not None and column != last:
                self.changes += 1
            last = column

    def start(self):
        self.changes = 0
        self.started = time.monotonic()
        self.counting = True

    def per_second(self):
        """Changes a second since start()."""
        self.counting = False
        return self.changes / (time.monotonic() - self.started)

    def close(self):
        stop(self.grabber, grace=2)
        self.thread.join(timeout=2)


def window_of(pid, started):
    """The id of the process's first visible window and when it was found mapped."""
    while time.monotonic() - started < TIMEOUT_SECONDS:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0], time.monotonic()
        time.sleep(0.01)
    raise RuntimeError(f"no window of process {pid}")
