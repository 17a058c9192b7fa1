#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a static Qt from Debian's own qt6-base source (the same version as the host's Qt,
# whose moc, uic and rcc it uses) and caches it outside the tree:
#   scripts/static-qt.sh windows   for 64-bit Windows, with MinGW-w64
#   scripts/static-qt.sh web       for WebAssembly, single-threaded, with emscripten (Debian 13
#                                  or later); packaging/web/qt-patches/*.patch applied first,
#                                  in name order
# Prints the prefix on its last line. Reuses a cached build with the same key, which covers
# the Qt source's version, the compiler's, the options, the patches and every script that
# shapes the build. A second run of the same key waits for the first (a lock) instead of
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
        -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
        -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF
        -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF
        # What neither the program nor its tests use, as for the web: a smaller exe.
        -DFEATURE_ico=OFF -DFEATURE_movie=OFF -DFEATURE_pdf=OFF -DFEATURE_picture=OFF
        -DFEATURE_imageformat_bmp=OFF -DFEATURE_imageformat_ppm=OFF -DFEATURE_imageformat_xbm=OFF
        -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF
        -DFEATURE_textmarkdownwriter=OFF -DFEATURE_systemtrayicon=OFF
        -DFEATURE_sessionmanager=OFF -DFEATURE_undocommand=OFF -DFEATURE_undostack=OFF
        -DFEATURE_undogroup=OFF -DFEATURE_undoview=OFF -DFEATURE_jalalicalendar=OFF
        -DFEATURE_hijricalendar=OFF -DFEATURE_islamiccivilcalendar=OFF
        -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_dial=OFF
        -DFEATURE_lcdnumber=OFF -DFEATURE_mdiarea=OFF -DFEATURE_splashscreen=OFF
        -DFEATURE_toolbox=OFF -DFEATURE_wizard=OFF -DFEATURE_dockwidget=OFF
        -DFEATURE_keysequenceedit=OFF -DFEATURE_fontcombobox=OFF -DFEATURE_columnview=OFF
        -DFEATURE_colordialog=OFF -DFEATURE_filedialog=OFF -DFEATURE_fontdialog=OFF
        -DFEATURE_progressdialog=OFF -DFEATURE_errormessage=OFF -DFEATURE_tablewidget=OFF
        -DFEATURE_treewidget=OFF -DFEATURE_textbrowser=OFF -DFEATURE_syntaxhighlighter=OFF
        -DFEATURE_datawidgetmapper=OFF -DFEATURE_sizegrip=OFF -DFEATURE_statusbar=OFF
        -DFEATURE_menubar=OFF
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
    # The program needs Core, Gui and Widgets, and of Widgets only its few controls: what it
    # doesn't use is left out, so that pupils download less.
    options=(
        -platform wasm-emscripten -static -release -optimize-size
        -no-feature-thread
        -nomake tests -nomake examples -nomake benchmarks
        -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
        -no-feature-xml -no-feature-dbus -no-feature-testlib -no-feature-vulkan
        -no-feature-gif -no-feature-jpeg -no-feature-ico -no-feature-movie -no-feature-pdf
        -no-feature-imageformat_bmp -no-feature-imageformat_ppm -no-feature-imageformat_xbm
        -no-feature-picture -no-feature-textodfwriter -no-feature-textmarkdownreader
        -no-feature-textmarkdownwriter -no-feature-systemtrayicon -no-feature-sessionmanager
        -no-feature-undocommand -no-feature-undostack -no-feature-undogroup
        -no-feature-mimetype-database -no-feature-timezone -no-feature-jalalicalendar
        -no-feature-hijricalendar -no-feature-islamiccivilcalendar
        -no-feature-graphicsview -no-feature-graphicseffect
        -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-dial
        -no-feature-lcdnumber -no-feature-mdiarea -no-feature-splashscreen -no-feature-toolbox
        -no-feature-wizard -no-feature-undoview -no-feature-dockwidget -no-feature-keysequenceedit
        -no-feature-fontcombobox -no-feature-commandlinkbutton -no-feature-columnview
        -no-feature-colordialog -no-feature-filedialog -no-feature-fontdialog
        -no-feature-inputdialog -no-feature-progressdialog -no-feature-errormessage
        -no-feature-tablewidget -no-feature-treewidget -no-feature-textbrowser
        -no-feature-syntaxhighlighter -no-feature-datawidgetmapper -no-feature-sizegrip
        -no-feature-mainwindow -no-feature-toolbar -no-feature-statusbar -no-feature-menubar
    )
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
patches=()
[ "$target" = web ] && patches=("${shaping[@]}")
shaping+=("$here/scripts/static-qt.sh" "$here/scripts/qt-source.sh"
          "$here/packaging/windows/origins.py")

key=$( (echo "$target $version"; compiler; cmake --version | head -1
        printf '%s\n' "${options[@]}"
        for file in "${shaping[@]}"; do echo "${file#"$here"/}"; cat "$file"; done) \
       | sha256sum | cut -c1-12)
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
        "${options[@]}" >build.log 2>&1 || { tail -40 build.log >&2; exit 1; }
else
    (cd build && ../src/configure -prefix "$neutral" -qt-host-path /usr "${options[@]}" \
        -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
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
