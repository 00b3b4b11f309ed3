#!/usr/bin/env bash
# Checks of the C++ sources that need no build:
#  - real-time timers and timed waits appear only in toolkit/time/, so that every
#    other piece of code runs on the clock that tests can move;
#  - the files this branch changed (all tracked files when there is nothing to compare
#    with) are formatted with the repository's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
cxx_globs=('*.h' '*.hpp' '*.cpp' '*.cc')

# --- Timers outside toolkit/time -------------------------------------------------
# A timed qCoro wait is qCoro(sender, &Signal, timeout) or qCoro(object).waitFor...(…).
timer_pattern='\bQTimer\b|QCoro::sleep(For|Until)\b|\bqCoro\([^;]*,[^;]*,|\bqCoro\(.*\)\s*\.\s*waitFor'
if matches=$(git grep --untracked -nIE "$timer_pattern" -- "${cxx_globs[@]}" ':!toolkit/time/'); then
    echo "check-sources: real-time timers belong in toolkit/time/ (use toolkit::Clock, Timer or delay):"
    echo "$matches"
    status=1
fi

# --- Formatting --------------------------------------------------------------------
clang_format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$clang_format" ]; then
    echo "check-sources: clang-format is not installed (bash scripts/install-deps.sh)"
    exit 1
fi

base=""
for ref in origin/main main; do
    if base=$(git merge-base "$ref" HEAD 2>/dev/null); then break; fi
done
if [ -n "$base" ]; then
    mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$base" -- "${cxx_globs[@]}")
else
    mapfile -t files < <(git ls-files -- "${cxx_globs[@]}")
fi

if [ ${#files[@]} -gt 0 ]; then
    if ! "$clang_format" --style=file --dry-run --Werror "${files[@]}"; then
        echo "check-sources: format the files above with: $clang_format -i FILE"
        status=1
    fi
fi

exit "$status"
