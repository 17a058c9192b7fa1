#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web build and its empty-window floor (as scripts/web.sh does, in the Debian 13
# root on Debian 12) and prints the download size and time to the first frame of each.
# RUNS=N sets the loads per site (default 9).
set -euo pipefail
cd "$(dirname "$0")/../.."
version=$(. /etc/os-release && echo "${VERSION_ID:-}")
if [ -n "$version" ] && [ "${version%%.*}" -lt 13 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    exec "${sudo[@]}" bash scripts/test-release.sh trixie -- env RUNS="${RUNS:-9}" bash bench/web/run.sh
fi
bash scripts/deps.sh web
OCEAN_GULFS_WEB_QT=$(bash scripts/static-qt.sh web | tail -1)
export OCEAN_GULFS_WEB_QT
cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
/usr/bin/python3 bench/web/bench_web.py build/web build/web/bench/web/site "${RUNS:-9}"
