#!/usr/bin/env bash
# Builds everything with warnings as errors (installing what is missing) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
cmake --preset ci
cmake --build --preset ci
ctest --preset ci
