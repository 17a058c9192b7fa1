#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program for browsers (installing what is missing, and a static Qt for WebAssembly
# the first time, cached outside the tree) and tests it in Chromium and Firefox. Writes, in
# build/web, what a school puts on its web server:
#   index.html, ocean-gulfs.js, ocean-gulfs.wasm, qtloader.js, icon.png   the site
#   *.gz, *.br                                  the same, precompressed for servers that can
#   ocean-gulfs-1.0.0-web.zip                   all of it, with the licence texts
# Debian 13 has what it takes (emscripten, a Qt with a wasm platform); on Debian 12 this runs
# itself in the Debian 13 root that scripts/test-release.sh keeps, which needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(. /etc/os-release && echo "${VERSION_ID:-}")
if [ -n "$version" ] && [ "${version%%.*}" -lt 13 ]; then
    echo "=== web: Debian $version has no emscripten; building in a Debian 13 root"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    exec "${sudo[@]}" bash scripts/test-release.sh trixie --out build/web -- bash scripts/web.sh
fi
bash scripts/deps.sh web
# The files built into the program carry this date, not their own, so that the same sources
# give the same site.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}
export SOURCE_DATE_EPOCH
OCEAN_GULFS_WEB_QT=$(bash scripts/web-qt.sh | tail -1)
export OCEAN_GULFS_WEB_QT
echo "=== web (Qt: $OCEAN_GULFS_WEB_QT)"
cmake --preset web
cmake --build --preset web
ctest --preset web
ls -l build/web/index.html build/web/ocean-gulfs.js* build/web/ocean-gulfs.wasm* \
    build/web/ocean-gulfs-*-web.zip
