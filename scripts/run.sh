#!/usr/bin/env bash
# Opens the player window through the stand-in shell: installs what is missing, builds
# the programs it runs, and runs `pelk_shell play` on FILE_OR_FID (a generated clip when
# none is given).
#   bash scripts/run.sh [FILE_OR_FID] [pelk_shell options...]
# A cloud file id plays from the stand-in cloud, started here for the run unless
# PELK_DAILY_CLOUD_HOST already names one. Without a display the window opens on a
# virtual X server of its own, whose number is printed. Standard input takes the
# shell's requests, one a line (`window.close` closes the window); Ctrl+C closes it too.
set -euo pipefail
cd "$(dirname "$0")/.."

target=""
if [[ $# -gt 0 && "$1" != -* ]]; then
  target=$1
  shift
fi
build=build/dev
targets=(pelk_shell pelk_player)
with_cloud=""
if [[ -n "$target" && ! -e "$target" && -z "${PELK_DAILY_CLOUD_HOST:-}" ]]; then
  with_cloud=1
  targets+=(fake_cloud)
fi

bash scripts/install-deps.sh
if [[ -x "$build/bin/pelk_shell" ]]; then
  echo "run: bringing ${targets[*]} up to date in $build"
else
  echo "run: building ${targets[*]} in $build; a first build takes about 15 minutes on 4 free cores" \
    "(longer on a busy machine), later runs only rebuild what changed"
fi
cmake --preset dev >/dev/null
cmake --build --preset dev --target "${targets[@]}"

if [[ -z "$target" ]]; then
  target=$build/sample_clip.mp4
  if [[ ! -f "$target" ]]; then
    echo "run: making a 30 s sample clip $target with ffmpeg"
    ffmpeg -v error -y -f lavfi -i testsrc=duration=30:size=1280x720:rate=25 \
      -f lavfi -i sine=frequency=440:duration=30 -shortest -pix_fmt yuv420p -f mp4 "$target.part"
    mv "$target.part" "$target"
  fi
fi

# What this run started, ended when it ends. They run in sessions of their own, so that
# Ctrl+C reaches only the shell, which then closes its window while they still serve it.
work=$(mktemp -d "${TMPDIR:-/tmp}/pelk-run-XXXXXX")
xvfb_pid=""
cloud_pid=""
cleanup() {
  [[ -n "$cloud_pid" ]] && kill "$cloud_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Where the window is, and how to see it from another terminal.
say_display() {
  local auth=""
  [[ -n "${XAUTHORITY:-}" ]] && auth=" XAUTHORITY=$XAUTHORITY"
  echo "run: $1; screenshot: DISPLAY=$DISPLAY$auth ffmpeg -v error -f x11grab -i $DISPLAY -frames:v 1 shot.png"
}
if [[ -n "${DISPLAY:-}" ]]; then
  say_display "the window opens on the display $DISPLAY"
elif [[ -n "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run: the window opens on the Wayland display $WAYLAND_DISPLAY"
else
  # A free display number is the server's to pick; it says which through -displayfd.
  export XAUTHORITY=$work/Xauthority
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
  setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -auth "$XAUTHORITY" \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s "$work/display" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ ! -s "$work/display" ]]; then
    echo "run: the virtual X server did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=:$(head -n1 "$work/display")
  xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
  say_display "no display here: the window opens on the virtual X display $DISPLAY (1920x1080)"
fi

if [[ -n "$with_cloud" ]]; then
  # Its first line is the port it listens on.
  setsid "$build/fake_cloud/fake_cloud" --media="$build/fake_cloud_media" >"$work/cloud.out" &
  cloud_pid=$!
  for _ in $(seq 1200); do
    [[ -n "$(head -n1 "$work/cloud.out")" ]] && break
    kill -0 "$cloud_pid" 2>/dev/null || break
    sleep 0.1
  done
  port=$(head -n1 "$work/cloud.out")
  if [[ -z "$port" ]]; then
    echo "run: the stand-in cloud did not start" >&2
    exit 1
  fi
  for variable in PELK_DAILY_CLOUD_HOST PELK_DAILY_WEB_HOST PELK_DAILY_NOTE_HOST PELK_DAILY_NOTE_WEB_HOST; do
    export "$variable=http://127.0.0.1:$port"
  done
  echo "run: $target plays from the stand-in cloud at http://127.0.0.1:$port"
fi

# The note page's web engine will not start its sandbox as root (containers, CI); a
# user's session keeps it.
if [[ "$(id -u)" -eq 0 ]]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi

# In the background so that a TERM sent to this script can be handed on; standard input
# stays the shell's.
$build/bin/pelk_shell play "$target" "$@" <&0 &
shell_pid=$!
# Ctrl+C reaches the shell from the terminal itself; this script only waits for it.
trap ':' INT
trap 'kill -TERM "$shell_pid" 2>/dev/null' TERM
set +e
while :; do
  wait "$shell_pid"
  status=$?
  # A signal cut the wait short while the shell closes its window.
  if ((status > 128)); then
    kill -0 "$shell_pid" 2>/dev/null && continue
    # It ended just then: its own status is still to be had.
    wait "$shell_pid" 2>/dev/null
    again=$?
    ((again != 127)) && status=$again
  fi
  break
done
exit "$status"
