#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs into a temporary root, validates the desktop file and the metainfo, builds the
# Debian package and checks its contents and control fields.
# Usage: test_install.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, command...
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

cmake --install "$build" --prefix "$work/root/usr" >/dev/null
expected="usr/bin/ocean-gulfs
usr/share/applications/$id.desktop
usr/share/doc/ocean-gulfs/changelog.gz
usr/share/doc/ocean-gulfs/copyright
usr/share/icons/hicolor/32x32/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/bg/man1/ocean-gulfs.1.gz
usr/share/man/man1/ocean-gulfs.1.gz
usr/share/metainfo/$id.metainfo.xml"
installed=$(cd "$work/root" && find . -type f | sed 's|^\./||' | sort)
check "installed files" test "$installed" = "$expected"
check "the program is executable" test -x "$work/root/usr/bin/ocean-gulfs"

check "copyright names the licence" grep -q '^License: GPL-3.0-or-later$' \
    "$work/root/usr/share/doc/ocean-gulfs/copyright"

echo "--- desktop-file-validate"
check "desktop file valid" desktop-file-validate "$work/root/usr/share/applications/$id.desktop"
# Every build names a homepage (the publisher's address, or a placeholder), so the metainfo
# passes with no warning, as Debian's lintian asks of the package.
validate() { # what, appstreamcli arguments...
    local what=$1 output status=0
    shift
    output=$(appstreamcli "$@" 2>&1) || status=$?
    echo "$output"
    check "$what" test "$status" -eq 0
}
metainfo=$work/root/usr/share/metainfo/$id.metainfo.xml
echo "--- appstreamcli validate --no-net"
validate "metainfo valid" validate --no-net --explain "$metainfo"
echo "--- appstreamcli validate-tree --no-net"
validate "installed tree valid" validate-tree --no-net "$work/root"
check "metainfo names the licence" grep -q '<project_license>GPL-3.0-or-later</project_license>' \
    "$metainfo"

check "metainfo names a homepage" grep -q '<url type="homepage">https://' "$metainfo"
# With a publisher's address, that is the homepage.
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
cmake -S "$source_dir" -B "$work/published" -G Ninja -DBUILD_TESTING=OFF \
    -DOCEAN_GULFS_PUBLISHER_URL=https://school.example >/dev/null
echo "--- appstreamcli validate --no-net, with a publisher's address"
check "published metainfo valid" appstreamcli validate --no-net \
    "$work/published/data/$id.metainfo.xml"
check "published metainfo has its homepage" \
    grep -q '<url type="homepage">https://school.example</url>' "$work/published/data/$id.metainfo.xml"

# The manual pages, English and Bulgarian, as man shows them: without a warning from groff.
for page in man/man1 man/bg/man1; do
    output=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l \
             "$work/root/usr/share/$page/ocean-gulfs.1.gz" 2>&1 >/dev/null)
    check "$page/ocean-gulfs.1 formats cleanly" test -z "$output"
done
check "the Bulgarian page is Bulgarian" bash -c "zcat '$work/root/usr/share/man/bg/man1/ocean-gulfs.1.gz' \
    | grep -q '^\.SH ОПИСАНИЕ$'"

check "icon is 32 x 32" bash -c "file '$work/root/usr/share/icons/hicolor/32x32/apps/$id.png' \
    | grep -q '32 x 32, 8-bit colormap'"

echo "--- cpack -G DEB"
# Under a strict umask, which must not decide the modes of the package's folders.
(cd "$work" && umask 077 && cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >/dev/null)
deb=$(ls "$work"/package/*.deb)
echo "--- dpkg-deb -f $(basename "$deb")"
dpkg-deb -f "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
check "package name" test "$(dpkg-deb -f "$deb" Package)" = ocean-gulfs
check "package copyright" grep -q "usr/share/doc/ocean-gulfs/copyright" <<<"$(dpkg-deb -c "$deb")"
check "package architecture" test "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)"
depended=$(tr '|,' '\n\n' <<<"$depends" | awk '{print $1}')
# Each library the program links is named through the package that holds it on this release
# (libqt6core6 on Debian 12, libqt6core6t64 on Debian 13, ...).
for library in $(objdump -p "$work/root/usr/bin/ocean-gulfs" | awk '/NEEDED/ {print $2}'); do
    # (awk reads all of ldconfig's list: leaving early would end ldconfig by SIGPIPE.)
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && /x86-64/ && !found {found = $NF}
                                              END {print found}')
    # dpkg may know the library by its path before or after the /usr merge.
    package=$( (dpkg -S "$path" || dpkg -S "$(readlink -f "$path")") 2>/dev/null | head -1 |
               cut -d: -f1 || true)
    check "depends on $package (for $library)" grep -qxF "$package" <<<"$depended"
done
for needed in qt6-qpa-plugins fonts-liberation2; do
    check "depends on $needed" grep -qxF "$needed" <<<"$depended"
done
contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./||' | sort)
check "package files" test "$contents" = "$expected"
folder_modes=$(dpkg-deb -c "$deb" | awk '$6 ~ /\/$/ {print $1}' | sort -u)
check "package folders are 0755" test "$folder_modes" = "drwxr-xr-x"
# The changelog's latest entry is this version, signed by the package's maintainer.
zcat "$work/root/usr/share/doc/ocean-gulfs/changelog.gz" >"$work/changelog"
check "changelog names this version" \
    test "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$(dpkg-deb -f "$deb" Version)"
check "changelog signed by the maintainer" \
    test "$(dpkg-parsechangelog -l "$work/changelog" -S Maintainer)" = "$(dpkg-deb -f "$deb" Maintainer)"

# What Debian's archive checks every package with: no error, no warning, and nothing hidden
# by an override.
echo "--- lintian $(basename "$deb")"
lintian_output=$(lintian --fail-on error,warning --info --display-info --show-overrides "$deb" 2>&1) &&
    lintian_status=0 || lintian_status=$?
echo "$lintian_output"
check "lintian passes" test "$lintian_status" -eq 0
no_overrides() { ! grep -q '^O: ' <<<"$lintian_output"; }
check "lintian finds no overrides" no_overrides

echo "$failures failed"
[ "$failures" -eq 0 ]
