#!/usr/bin/env bash
# Builds the fuzz targets (clang 14, ASan + UBSan) and runs each for a fixed time on a
# copy of its seed corpus. Usage: scripts/fuzz.sh [seconds per target, default 20].
# Exits non-zero when a target finds a crash; the reproducer is left in build/fuzz/runs.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"

runs=build/fuzz/runs
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
status=0
for seeds in fuzz/corpus/*/; do
    name=$(basename "$seeds")
    rm -rf "$runs/$name"
    mkdir -p "$runs/$name/corpus" "$runs/$name/artifacts"
    cp "$seeds"* "$runs/$name/corpus/"
    echo "== fuzz_$name for ${seconds}s"
    if ! "build/fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$runs/$name/artifacts/" "$runs/$name/corpus" >"$runs/$name/log" 2>&1; then
        echo "fuzz_$name failed; see $runs/$name/log and $runs/$name/artifacts/"
        tail -n 40 "$runs/$name/log"
        status=1
    else
        tail -n 1 "$runs/$name/log"
    fi
done
exit $status
