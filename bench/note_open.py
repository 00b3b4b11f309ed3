#!/usr/bin/env python3
"""Opening the note sub-panel in a real window, from the click on the side panel's note
entry to the note page telling the player it has rendered ("onNoteRenderFinish").

Each run starts the stand-in cloud (its note page set to run a note session) and
`pelk_shell play drive_long` on the libmpv engine, whose window opens with its side
panel. The entry is clicked through xdotool, the page renders, the back button closes
the note, and the entry is clicked again: the first open loads the web engine into the
window (and creates the video's note document), the second finds it loaded. Both are
timed from the entry's "note_click" statistic to the page's "note_test_rendered"
report, by the epoch milliseconds that begin the ids of the window's requests. Prints
the medians of both and the whole result as JSON; the goal for the first is 3 s.

    bench/note_open.py --build build/bench [--runs 5]
"""

import argparse
import json
import os
import selectors
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_common import ensure_display, stop  # noqa: E402

# The side panel and the note sub-panel, each this wide, start below the title bar.
PANEL_WIDTH, PANEL_TOP = 354, 52
# The note entry and the back row's button, in the window's coordinates from its right edge.
ENTRY_FROM_RIGHT, ENTRY_Y = 18 + 16, PANEL_TOP + 12 + 20
BACK_FROM_RIGHT, BACK_Y = PANEL_WIDTH - 4 - 12, PANEL_TOP + 16 + 16
TIMEOUT_SECONDS = 60.0


class ShellLog:
    """The shell's JSON log lines, read as they come."""

    def __init__(self, proc):
        self.proc = proc
        self.buffer = b""

    def wait_for(self, match, timeout=TIMEOUT_SECONDS):
        deadline = time.monotonic() + timeout
        selector = selectors.DefaultSelector()
        selector.register(self.proc.stdout, selectors.EVENT_READ)
        while True:
            while b"\n" in self.buffer:
                line, self.buffer = self.buffer.split(b"\n", 1)
                try:
                    entry = json.loads(line)
                except ValueError:
                    continue
                if match(entry):
                    return entry
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not selector.select(remaining):
                return None
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                raise RuntimeError("the shell ended")
            self.buffer += chunk


def stat(kind, name):
    return lambda e: e.get("kind") == "request" and e.get("event") == kind and \
        (e.get("data") or {}).get("arg1") == name


def sent_at_ms(entry):
    return int(entry["id"][:13])


def window_id():
    out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "pelk_player"],
                         capture_output=True, text=True, check=True).stdout.split()
    return out[0]


def wait_for(log, match):
    entry = log.wait_for(match)
    if entry is None:
        raise RuntimeError("timed out waiting for the window")
    return entry


def window_width(wid):
    info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True, check=True).stdout
    return next(int(line.split()[1]) for line in info.splitlines() if line.strip().startswith("Width:"))


def click_from_right(dx, y):
    """A click `dx` left of the window's right edge; the window is looked up each time, as
    growing for the note can make it a new X window."""
    wid = window_id()
    x = window_width(wid) - dx
    subprocess.run(["xdotool", "windowfocus", "--sync", wid, "mousemove", "--window", wid, str(x), str(y),
                    "sleep", "0.3", "click", "1"], check=True)


def one_run(build, work):
    cloud = subprocess.Popen([os.path.join(build, "fake_cloud", "fake_cloud"), "--note-scenario=session",
                              "--media=" + os.path.join(work, "media")],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    shell = None
    try:
        base = "http://127.0.0.1:" + cloud.stdout.readline().decode().strip()
        env = dict(os.environ, PELK_MPV_HEADLESS="1", XDG_CONFIG_HOME=tempfile.mkdtemp(dir=work),
                   PELK_DAILY_CLOUD_HOST=base, PELK_DAILY_NOTE_HOST=base, PELK_DAILY_WEB_HOST=base,
                   PELK_DAILY_NOTE_WEB_HOST=base)
        if os.geteuid() == 0:
            # As root the web engine loads no page with its sandbox on.
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        shell = subprocess.Popen([os.path.join(build, "bin", "pelk_shell"), "play", "drive_long", "--env", "daily",
                                  "--player", os.path.join(build, "bin", "pelk_player")],
                                 env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        log = ShellLog(shell)
        wait_for(log, lambda e: e.get("kind") == "request" and e.get("event") == "player.onStart")
        opens = []
        for _ in range(2):
            # The entry shows once the window knows its web engine: clicked until it answers.
            clicked = None
            for _ in range(20):
                click_from_right(ENTRY_FROM_RIGHT, ENTRY_Y)
                clicked = log.wait_for(stat("fact.click", "note_click"), timeout=1.0)
                if clicked:
                    break
            if clicked is None:
                raise RuntimeError("the note entry never answered")
            rendered = wait_for(log, stat("fact.others", "note_test_rendered"))
            opens.append(sent_at_ms(rendered) - sent_at_ms(clicked))
            # The session runs on after rendering: let it end before the note closes.
            wait_for(log, stat("fact.others", "note_test_session"))
            click_from_right(BACK_FROM_RIGHT, BACK_Y)
            wait_for(log, stat("fact.event", "note_close"))
        return opens
    finally:
        if shell:
            stop(shell)
        stop(cloud)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/bench")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    ensure_display(__file__, sys.argv)
    work = os.path.join(tempfile.gettempdir(), "pelk-note-open")
    os.makedirs(work, exist_ok=True)
    first, second = [], []
    for i in range(args.runs):
        a, b = one_run(args.build, work)
        first.append(a)
        second.append(b)
        print(f"run {i + 1}: first open {a} ms, second open {b} ms", file=sys.stderr)
    result = {"first_ms": first, "second_ms": second, "first_median_ms": statistics.median(first),
              "second_median_ms": statistics.median(second), "first_goal_ms": 3000}
    print(f"median open to rendered: first {result['first_median_ms']:.0f} ms (goal <= 3000), "
          f"second {result['second_median_ms']:.0f} ms")
    print(json.dumps(result))


if __name__ == "__main__":
    main()
