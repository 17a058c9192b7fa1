#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program for browsers (installing what is missing, and a static Qt for WebAssembly
# the first time, cached outside the tree) and tests it in Chromium and Firefox. Writes, in
# build/web, what a school puts on its web server:
#   index.html, ocean-gulfs.js, ocean-gulfs.wasm, qtloader.js, icon.png   the site
#   *.gz, *.br                                  the same, precompressed for servers that can
#   ocean-gulfs-1.0.0-web.zip                   all of it, with the licence texts
#   ocean-gulfs-1.0.0-web.spdx.json             what the site is made of (SPDX 2.3)
#   THIRD-PARTY.txt                             what of others' is in the program (in the zip too)
# Made on Debian 13 (elsewhere in the Debian 13 root of scripts/test-release.sh, which needs
# root), from committed source only.
#   scripts/web.sh dev   builds and tests the tree as it is (uncommitted changes too), then
#                        removes the zip and the SBOM: nothing to hand out
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}
case "$what" in all|dev) ;; *) echo "usage: $0 [dev]" >&2; exit 2 ;; esac
. scripts/release-env.sh
refuse_uncommitted "$what" dev
release_elsewhere build/web "$what" scripts/web.sh "$what"
bash scripts/deps.sh web
# The files built into the program carry this date, not their own, so that the same sources
# give the same site.
if in_git && epoch=$(git log -1 --format=%ct 2>/dev/null); then
    export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$epoch}
fi
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-0}
OCEAN_GULFS_WEB_QT=$(bash scripts/static-qt.sh web | tail -1)
export OCEAN_GULFS_WEB_QT
echo "=== web (Qt: $OCEAN_GULFS_WEB_QT)"
cmake --preset web
cmake --build --preset web
# The SBOM of what the linker put into the program, from the evidence its notices were written
# from, as for Windows.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/web/CMakeCache.txt)
write_sbom build/web "$OCEAN_GULFS_WEB_QT" build/web/ocean-gulfs-"$version"-web.spdx.json \
    build/web/index.html build/web/ocean-gulfs.wasm build/web/ocean-gulfs.js \
    build/web/qtloader.js build/web/sw.js build/web/manifest.json build/web/icon.png \
    build/web/icon-192.png build/web/icon-512.png build/web/ocean-gulfs-"$version"-web.zip
ctest --preset web
if [ "$what" = dev ]; then
    rm -f build/web/ocean-gulfs-*-web.zip build/web/ocean-gulfs-*-web.spdx.json build/web/THIRD-PARTY.txt
    echo "=== web: a development build, tested; its zip removed"
    exit 0
fi
ls -l build/web/index.html build/web/ocean-gulfs.js* build/web/ocean-gulfs.wasm* \
    build/web/ocean-gulfs-*-web.zip
(cd build/web && sha256sum ocean-gulfs.wasm ocean-gulfs.js ocean-gulfs-*-web.zip)
