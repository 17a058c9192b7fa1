#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a static Qt from Debian's own qt6-base source (the same version as the host's Qt,
# whose moc, uic and rcc it uses) and caches it outside the tree:
#   scripts/static-qt.sh windows   for 64-bit Windows, with MinGW-w64
#   scripts/static-qt.sh web       for WebAssembly, single-threaded, with emscripten (Debian 13
#                                  or later); packaging/web/qt-patches/*.patch applied first,
#                                  in name order
# Prints the prefix on its last line. Reuses a cached build with the same key, which covers
# the Qt source's version, the compiler's, the options, the patches' changes and every script
# that shapes the build. A second run of the same key waits for the first (a lock) instead of
# undoing its work.
# Qt is configured for a fixed prefix of no machine (/opt/qt-VERSION-TARGET) and installed
# staged, from a build whose folders are mapped away: nothing of this machine's paths ends
# up in what links it.
# Beside Qt, the cache keeps the Debian source files exactly as fetched (source/, for the
# source archive), Qt's licence text, and which Qt source files went into each object Qt
# installed (notices/, from which the third-party notices and the SBOM are written).
# In an unpacked source archive, the Qt source comes from its qt6-base/ folder.
set -euo pipefail
target=${1:-}
case "$target" in windows|web) ;; *) echo "usage: $0 windows|web" >&2; exit 2 ;; esac
here=$(cd "$(dirname "$0")/.." && pwd)

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)   # e.g. 6.8.2+dfsg-9+deb13u2
upstream=${version%%+*}
upstream=${upstream%%-*}
# Inside the objects, the build folder is this one.
mapped=/usr/src/qt6-base-$upstream

# Every option that changes the result is in these lists, and they are in the cache key.
# What neither the program nor its tests use, left out of both Qts: a smaller exe, and less
# for pupils to download. Each target leaves out more below.
unused=(
    sql network printsupport concurrent xml dbus vulkan gif jpeg
    ico movie pdf picture imageformat_bmp imageformat_ppm imageformat_xbm
    textodfwriter textmarkdownreader textmarkdownwriter systemtrayicon sessionmanager
    undocommand undostack undogroup undoview jalalicalendar hijricalendar islamiccivilcalendar
    calendarwidget datetimeedit dial lcdnumber mdiarea splashscreen toolbox wizard dockwidget
    keysequenceedit fontcombobox columnview colordialog filedialog fontdialog progressdialog
    errormessage tablewidget treewidget textbrowser syntaxhighlighter datawidgetmapper sizegrip
    statusbar menubar
)
if [ "$target" = windows ]; then
    name="Qt for Windows"
    minutes=100
    # (Qt's Windows platform plugin builds neither without OpenGL nor without the Direct2D
    # plugin, whose DirectWrite font code it uses: both stay, though the program uses neither.
    # Nor do its styles build without the input dialog, the graphics view and its effects,
    # the command link button, the main window or its tool bar: these stay.)
    options=(
        -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_BUILD_TYPE=Release
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
        -DQT_QMAKE_TARGET_MKSPEC=win32-g++
        -DINPUT_opengl=dynamic
        # Built for size, as the web's Qt is: a smaller exe, and less to compile.
        -DFEATURE_optimize_size=ON
        -DFEATURE_zstd=OFF
        # Debian's source has no wintab.h.
        -DFEATURE_tabletevent=OFF
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
        -DFEATURE_system_freetype=OFF -DFEATURE_system_libpng=OFF
        -DFEATURE_system_doubleconversion=OFF
    )
    shaping=("$here/cmake/mingw-w64-x86_64.cmake")
    compiler() {
        x86_64-w64-mingw32-g++-posix --version | head -1
        dpkg-query -W -f='${Package} ${Version}\n' g++-mingw-w64-x86-64-posix \
            mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
    }
else
    name="Qt for WebAssembly"
    minutes=40
    export EMSDK=/usr/share/emscripten   # where Qt looks for emscripten's CMake toolchain
    options=(
        -platform wasm-emscripten -static -release -optimize-size
        -nomake tests -nomake examples -nomake benchmarks
    )
    # Single-threaded, without Qt's test library or time zones, and of Widgets only the
    # program's few controls: Windows' styles need the rest of these.
    unused+=(thread testlib mimetype_database timezone graphicsview graphicseffect
             commandlinkbutton inputdialog mainwindow toolbar)
    shaping=("$here"/packaging/web/qt-patches/*.patch)
    [ -e "${shaping[0]}" ] || shaping=()
    compiler() {
        "$EMSDK/emcc" --version | head -1
        dpkg-query -W -f='${Package} ${Version}\n' emscripten binaryen
        # The LLVM that emscripten runs, as its configuration names it.
        local llvm suffix
        llvm=$(sed -n "s/^LLVM_ROOT *= *'\([^']*\)'.*/\1/p" "$EMSDK/.emscripten")
        suffix=$(sed -n "s/^CLANG_ADD_VERSION *= *'\([^']*\)'.*/\1/p" "$EMSDK/.emscripten")
        "${llvm:-/usr/bin}/clang${suffix:+-$suffix}" --version | head -1
        "${llvm:-/usr/bin}/wasm-ld${suffix:+-$suffix}" --version | head -1
    }
fi
# In CMake's form, which configure passes on as it is.
features=()
for feature in "${unused[@]}"; do
    features+=("-DFEATURE_$feature=OFF")
done
patches=()
[ "$target" = web ] && patches=("${shaping[@]}")
shaping+=("$here/scripts/static-qt.sh" "$here/scripts/qt-source.sh"
          "$here/packaging/windows/origins.py")

key=$( (echo "$target $version"; compiler; cmake --version | head -1
        printf '%s\n' "${options[@]}" "${features[@]}"
        for file in "${shaping[@]}"; do
            echo "${file#"$here"/}"
            # A patch counts by its changes: its description and headers change no byte of Qt.
            case "$file" in
            *.patch) sed -n '/^--- /,$p' "$file" ;;
            *) cat "$file" ;;
            esac
        done) | sha256sum | cut -c1-12)
neutral=/opt/qt-$upstream-$target
cache=${XDG_CACHE_HOME:-$HOME/.cache}/ocean-gulfs
prefix=$cache/qt-$upstream-$target-static-$key
mkdir -p "$cache"

# One build of a key at a time: a second run waits, then finds the first one's result.
exec 9>"$cache/qt-$upstream-$target-static-$key.lock"
if ! flock -n 9; then
    echo "Static $name: another run is building it in $cache; waiting for it" >&2
    flock 9
fi
if [ -f "$prefix/.complete" ]; then
    echo "Static $name: cached in $prefix" >&2
    echo "$prefix"
    exit 0
fi

work=$cache/qt-$upstream-$target-build-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/fetched"
cd "$work"
# An unpacked source archive carries the Qt source it was built from, which must be the one
# whose moc, uic and rcc this machine has.
if [ -d "$here/qt6-base" ]; then
    if [ ! -f "$here/qt6-base/qt6-base_${version#*:}.dsc" ]; then
        echo "$0: qt6-base/ holds $(cd "$here/qt6-base" && ls ./*.dsc | sed 's/^..//'), but" \
             "this machine has qt6-base-dev $version: install that version to rebuild" >&2
        exit 1
    fi
    echo "Qt source: $here/qt6-base" >&2
    cp "$here"/qt6-base/qt6-base_* fetched/
fi
bash "$here/scripts/qt-source.sh" "$version" fetched src >&2
for patch in "${patches[@]}"; do
    echo "Applying ${patch##*/}" >&2
    patch -d src -p1 --batch --forward --quiet <"$patch" >&2
done

echo "Building static Qt $upstream for $target in $work (a one-off; about $minutes CPU-minutes)" >&2
# rcc stores each resource file's time, which unpacking and patching set to now: the source's
# own date instead (its Debian changelog's), so that two builds of Qt are the same.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l src/debian/changelog -STimestamp)
export SOURCE_DATE_EPOCH
# The sources and the build are seen from the mapped folder in what the compiler writes.
flags="-ffile-prefix-map=$work=$mapped"
mkdir build
if [ "$target" = windows ]; then
    cmake -S src -B build -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$neutral" \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        "${options[@]}" "${features[@]}" >build.log 2>&1 || { tail -40 build.log >&2; exit 1; }
else
    (cd build && ../src/configure -prefix "$neutral" -qt-host-path /usr "${options[@]}" \
        -- "${features[@]}" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags") >build.log 2>&1 \
        || { tail -40 build.log >&2; exit 1; }
fi
cmake --build build >>build.log 2>&1 || { tail -60 build.log >&2; exit 1; }
# Staged: Qt's CMake files find their prefix from where they are.
DESTDIR=$work/stage cmake --install build >>build.log 2>&1 || { tail -40 build.log >&2; exit 1; }
mv "$work/stage$neutral" "$work/qt"
# Qt's licence text goes out with the program, its source files with the program's source.
cp src/LICENSES/LGPL-3.0-only.txt qt/
mkdir qt/source
cp -p fetched/qt6-base_* qt/source/
/usr/bin/python3 "$here/packaging/windows/origins.py" --source src --build build \
    --prefix qt --out qt/notices >>build.log 2>&1 || { tail -20 build.log >&2; exit 1; }
touch qt/.complete
mv qt "$prefix"
cd / && rm -rf "$work"
echo "$prefix"
