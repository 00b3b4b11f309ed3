#!/usr/bin/env bash
# Opens the player window through the stand-in shell: installs what is missing, builds,
# and runs `pelk_shell play` on FILE_OR_FID (a short generated clip when none is given).
#   bash scripts/run.sh [FILE_OR_FID] [pelk_shell options...]
# Standard input takes the shell's requests, one a line, e.g. `flutter.updateUserInfo`.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc 2>/dev/null || echo 2)"

target=""
if [[ $# -gt 0 && "$1" != -* ]]; then
  target=$1
  shift
fi
if [[ -z "$target" ]]; then
  target=build/dev/sample_clip.mp4
  if [[ ! -f "$target" ]]; then
    ffmpeg -v error -y -f lavfi -i testsrc=duration=30:size=1280x720:rate=25 \
      -f lavfi -i sine=frequency=440:duration=30 -shortest -pix_fmt yuv420p "$target"
  fi
fi

shell=(build/dev/bin/pelk_shell play "$target" "$@")
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run: no display; the window opens on a virtual X server" >&2
  exec xvfb-run -a "${shell[@]}"
fi
exec "${shell[@]}"
