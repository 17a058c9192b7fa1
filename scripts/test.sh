#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything with warnings as errors (installing what is missing) and runs every test;
# then builds again under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer and
# runs every test once more.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
for preset in ci asan; do
    echo "=== $preset"
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
