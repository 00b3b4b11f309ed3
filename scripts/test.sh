#!/usr/bin/env bash
# Installs what is missing, configures, builds (warnings as errors, AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs every test, each test binary as one process.
# One sanitised build instead of a plain one and a sanitised one keeps CI to a single
# full compile of the tree; the plain `ci` preset stays for quick local builds.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
