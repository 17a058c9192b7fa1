#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and the benchmarks (release build, installing what is missing) and
# prints their figures: one ocean click beside its floor, and start-up beside an empty window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
cmake --preset bench >/dev/null
cmake --build --preset bench
echo "=== one click (offscreen)"
QT_QPA_PLATFORM=offscreen build/bench/bench/click/bench_click -iterations 3000 | grep -A1 RESULT
echo "=== start-up (Xvfb)"
/usr/bin/python3 bench/startup/bench_startup.py build/bench/src/window/ocean-gulfs \
    build/bench/bench/startup/empty_window "${RUNS:-21}"
