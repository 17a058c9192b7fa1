#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds a static Qt for 64-bit Windows from Debian's own qt6-base source (the same
# version as the host's Qt, whose moc, uic and rcc it uses) and caches it outside the tree.
# Prints the install prefix on its last line. Reuses a cached build with the same key.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)   # e.g. 6.4.2+dfsg-10
upstream=${version%%+*}
upstream=${upstream%%-*}

# Every option that changes the result is in this list, and the list is in the cache key.
options=(
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++
    -DINPUT_opengl=dynamic
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF
    # Debian's source has no wintab.h.
    -DFEATURE_tabletevent=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_libpng=OFF -DFEATURE_system_doubleconversion=OFF
)
key=$( (echo "$version"; printf '%s\n' "${options[@]}"; cat "$here/cmake/mingw-w64-x86_64.cmake") \
       | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/ocean-gulfs
prefix=$cache/qt-$upstream-mingw-static-$key

if [ -f "$prefix/.complete" ]; then
    echo "Static Qt for Windows: cached in $prefix" >&2
    echo "$prefix"
    exit 0
fi

work=$cache/qt-build-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/lists/partial"
cd "$work"

# A private source list for this one fetch; the system's sources stay as they are.
archive=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
archive=${archive:-http://deb.debian.org/debian}
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
echo "deb-src $archive $suite main" > sources.list
# Lists and cache of its own too, so that it needs no root.
mkdir -p "$work/cache/archives/partial"
apt_private=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache")
[ "$(id -u)" -ne 0 ] || apt_private+=(-o APT::Sandbox::User=root)
apt-get "${apt_private[@]}" update -q >&2
if ! apt-get "${apt_private[@]}" source --download-only "qt6-base=$version" >&2; then
    echo "$0: $archive has no qt6-base $version source, the version of this machine's" \
         "qt6-base-dev; bring the machine up to date (apt-get upgrade) and run this again" >&2
    exit 1
fi
# apt checked every file against the archive's signed index; the .dsc's own signature
# would need the maintainers' keyring.
dpkg-source -x --no-check qt6-base_*.dsc src >&2

echo "Building static Qt $upstream for Windows in $work (a one-off; about 35 CPU-minutes)" >&2
cmake -S src -B build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${options[@]}" >build.log 2>&1 || { tail -40 build.log >&2; exit 1; }
cmake --build build >>build.log 2>&1 || { tail -60 build.log >&2; exit 1; }
cmake --install build >>build.log 2>&1 || { tail -40 build.log >&2; exit 1; }
# Qt's licence text goes out with the exe.
cp src/LICENSES/LGPL-3.0-only.txt "$prefix/"
touch "$prefix/.complete"
cd / && rm -rf "$work"
echo "$prefix"
