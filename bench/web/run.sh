#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web build and its empty-window floor (as scripts/web.sh does, in the Debian 13
# root on Debian 12), prints the download size and time to the first frame of each, then
# Lighthouse's scores and a first visit's bytes with the site behind nginx (lighthouse.py).
#   bench/web/run.sh [first-frame|lighthouse]   one of the two alone
# RUNS=N sets the loads per site (default 9), LIGHTHOUSE_RUNS=N Lighthouse's runs per preset
# and protocol (default 3).
set -euo pipefail
cd "$(dirname "$0")/../.."
what=${1:-all}
case "$what" in
all | first-frame | lighthouse) ;;
*) echo "usage: $0 [first-frame|lighthouse]" >&2; exit 2 ;;
esac
version=$(. /etc/os-release && echo "${VERSION_ID:-}")
if [ -n "$version" ] && [ "${version%%.*}" -lt 13 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    exec "${sudo[@]}" bash scripts/test-release.sh trixie -- env RUNS="${RUNS:-9}" \
        LIGHTHOUSE_RUNS="${LIGHTHOUSE_RUNS:-3}" bash bench/web/run.sh "$what"
fi
bash scripts/deps.sh web
OCEAN_GULFS_WEB_QT=$(bash scripts/static-qt.sh web | tail -1)
export OCEAN_GULFS_WEB_QT
cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
if [ "$what" != lighthouse ]; then
    /usr/bin/python3 bench/web/bench_web.py build/web build/web/bench/web/site "${RUNS:-9}"
fi
if [ "$what" != first-frame ]; then
    # Lighthouse, for this benchmark alone (no test needs it), at its lock file's versions.
    npm ci --prefix bench/web/npm --ignore-scripts --no-audit --no-fund --prefer-offline \
        --loglevel=error
    /usr/bin/python3 bench/web/lighthouse.py build/web "${LIGHTHOUSE_RUNS:-3}"
fi
