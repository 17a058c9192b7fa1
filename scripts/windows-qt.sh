#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds a static Qt for 64-bit Windows from Debian's own qt6-base source (the same
# version as the host's Qt, whose moc, uic and rcc it uses) and caches it outside the tree.
# Prints the install prefix on its last line. Reuses a cached build with the same key.
# The cache keeps, beside the build, the Debian source files exactly as fetched (source/,
# for the program's source archive) and which Qt source files went into each object Qt
# installed (notices/, from which the exe's third-party notices are written).
# In an unpacked source archive, the Qt source comes from its qt6-base/ folder instead.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)   # e.g. 6.4.2+dfsg-10
upstream=${version%%+*}
upstream=${upstream%%-*}

# Every option that changes the result is in this list, and the list is in the cache key.
# (Qt 6.4's Windows platform plugin builds neither without OpenGL nor without the Direct2D
# plugin, whose DirectWrite font code it uses: both stay, though the program uses neither.)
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
# What the cache holds besides Qt (source/, notices/): a new layout is a new key.
layout=2
key=$( (echo "$version"; echo "layout $layout"; printf '%s\n' "${options[@]}"
        cat "$here/cmake/mingw-w64-x86_64.cmake") | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/ocean-gulfs
prefix=$cache/qt-$upstream-mingw-static-$key

if [ -f "$prefix/.complete" ]; then
    echo "Static Qt for Windows: cached in $prefix" >&2
    echo "$prefix"
    exit 0
fi

work=$cache/qt-build-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/fetched"
cd "$work"

# An unpacked source archive carries the Qt source it was built from.
if [ -f "$here/qt6-base/qt6-base_${version#*:}.dsc" ]; then
    echo "Qt source: $here/qt6-base" >&2
    cp "$here"/qt6-base/qt6-base_* fetched/
fi
bash "$here/scripts/qt-source.sh" "$version" fetched src >&2

echo "Building static Qt $upstream for Windows in $work (a one-off; about 35 CPU-minutes)" >&2
cmake -S src -B build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${options[@]}" >build.log 2>&1 || { tail -40 build.log >&2; exit 1; }
cmake --build build >>build.log 2>&1 || { tail -60 build.log >&2; exit 1; }
cmake --install build >>build.log 2>&1 || { tail -40 build.log >&2; exit 1; }
# Qt's licence text goes out with the exe, its source files with the program's source.
cp src/LICENSES/LGPL-3.0-only.txt "$prefix/"
mkdir "$prefix/source"
cp -p fetched/qt6-base_* "$prefix/source/"
/usr/bin/python3 "$here/packaging/windows/notices.py" origins --source src --build build \
    --prefix "$prefix" --out "$prefix/notices" >>build.log 2>&1 || { tail -20 build.log >&2; exit 1; }
touch "$prefix/.complete"
cd / && rm -rf "$work"
echo "$prefix"
