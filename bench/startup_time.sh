#!/usr/bin/env bash
# Start-up time of the player window: from starting `pelk_shell play` to the shell's
# log line of the window's show broadcast, over 10 runs under a virtual X server.
# Prints each run and the median in milliseconds.
#   bash bench/startup_time.sh [BUILD_DIR]     (default: build/bench, built when missing)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${RUNS:-10}
build_dir=${1:-build/bench}

if [[ -z "${PELK_STARTUP_UNDER_X:-}" ]]; then
  if [[ ! -x "$build_dir/bin/pelk_shell" || ! -x "$build_dir/bin/pelk_player" ]]; then
    if [[ "$build_dir" == build/bench ]]; then
      cmake --preset bench >/dev/null
      cmake --build "$build_dir" --target pelk_shell pelk_player
    else
      echo "no pelk_shell and pelk_player under $build_dir" >&2
      exit 1
    fi
  fi
  PELK_STARTUP_UNDER_X=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$build_dir"
fi

shell_bin="$build_dir/bin/pelk_shell"
player_bin="$build_dir/bin/pelk_player"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clip="$work/sample.mp4"
ffmpeg -v error -y -f lavfi -i testsrc=duration=2:size=640x360:rate=25 -pix_fmt yuv420p "$clip"

# One run: milliseconds from the shell's start to the show broadcast in its log.
measure() {
  local start line pid
  start=$(date +%s%N)
  coproc RUN { exec "$shell_bin" play "$clip" --player "$player_bin" 2>/dev/null; }
  pid=$RUN_PID
  while IFS= read -r line <&"${RUN[0]}"; do
    if [[ "$line" == *'"ON_FLUTTER_WINDOW_VIDEO_SHOW"'* ]]; then
      echo $((($(date +%s%N) - start) / 1000000))
      break
    fi
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

times=()
for ((i = 1; i <= runs; i++)); do
  t=$(measure)
  if [[ -z "$t" ]]; then
    echo "run $i: the window was never shown" >&2
    exit 1
  fi
  echo "run $i: $t ms"
  times+=("$t")
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
n=${#sorted[@]}
if ((n % 2)); then
  median=${sorted[n / 2]}
else
  median=$(((sorted[n / 2 - 1] + sorted[n / 2]) / 2))
fi
echo "median start-up time over $n runs: $median ms"
