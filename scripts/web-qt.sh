#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a static, single-threaded Qt for WebAssembly from Debian's own qt6-base source (the
# same version as the host's Qt, whose moc, uic and rcc it uses), with emscripten from
# Debian, and caches it outside the tree. Applies packaging/web/qt-patches/*.patch in name
# order first. Prints the install prefix on its last line. Reuses a cached build with the
# same key. Needs Debian 13 or later (emscripten and a Qt with a wasm platform).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export EMSDK=/usr/share/emscripten   # where Qt looks for emscripten's CMake toolchain

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)   # e.g. 6.8.2+dfsg-9+deb13u2
upstream=${version%%+*}
upstream=${upstream%%-*}
emscripten=$(dpkg-query -W -f='${Version}' emscripten)

# Every option that changes the result is in this list, and the list is in the cache key.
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
patches=("$here"/packaging/web/qt-patches/*.patch)
[ -e "${patches[0]}" ] || patches=()
key=$( (echo "$version"; echo "emscripten $emscripten"; printf '%s\n' "${options[@]}"
        for patch in "${patches[@]}"; do echo "${patch##*/}"; cat "$patch"; done) \
       | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/ocean-gulfs
prefix=$cache/qt-$upstream-wasm-static-$key

if [ -f "$prefix/.complete" ]; then
    echo "Static Qt for WebAssembly: cached in $prefix" >&2
    echo "$prefix"
    exit 0
fi

work=$cache/qt-wasm-build-$key
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"
bash "$here/scripts/qt-source.sh" "$version" fetched src >&2
for patch in "${patches[@]}"; do
    echo "Applying ${patch##*/}" >&2
    patch -d src -p1 --batch --forward --quiet <"$patch" >&2
done

echo "Building static Qt $upstream for WebAssembly in $work (a one-off)" >&2
mkdir build
cd build
../src/configure -prefix "$prefix" -qt-host-path /usr "${options[@]}" \
    -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >../build.log 2>&1 \
    || { tail -40 ../build.log >&2; exit 1; }
cmake --build . >>../build.log 2>&1 || { tail -60 ../build.log >&2; exit 1; }
cmake --install . >>../build.log 2>&1 || { tail -40 ../build.log >&2; exit 1; }
# Qt's licence text goes out with the page.
cp ../src/LICENSES/LGPL-3.0-only.txt "$prefix/"
touch "$prefix/.complete"
cd / && rm -rf "$work"
echo "$prefix"
