#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs into a temporary root and checks what is there: the desktop file and the metainfo
# validated, the manual pages formatted. (The Debian package is test_package.sh's.)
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

source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
cmake --install "$build" --prefix "$work/root/usr" >/dev/null
expected="usr/bin/ocean-gulfs
usr/share/applications/$id.desktop
usr/share/icons/hicolor/32x32/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/bg/man1/ocean-gulfs.1.gz
usr/share/man/man1/ocean-gulfs.1.gz
usr/share/metainfo/$id.metainfo.xml"
installed=$(cd "$work/root" && find . -type f | sed 's|^\./||' | sort)
check "installed files" test "$installed" = "$expected"
check "the program is executable" test -x "$work/root/usr/bin/ocean-gulfs"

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
echo "--- appstreamcli validate --pedantic --no-net"
validate "metainfo valid" validate --pedantic --no-net --explain "$metainfo"
echo "--- appstreamcli validate-tree --no-net"
validate "installed tree valid" validate-tree --no-net "$work/root"
check "metainfo names the licence" grep -q '<project_license>GPL-3.0-or-later</project_license>' \
    "$metainfo"

# English first, as catalogues and menus default to, and the Bulgarian a Bulgarian session shows:
# the window's title in the menu, the short name in a software centre.
entry=$work/root/usr/share/applications/$id.desktop
title=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["title"])' \
    "$source_dir/tests/catalogue.json")
check "desktop entry's Bulgarian name is the title" grep -qxF "Name[bg]=$title" "$entry"
for key in Name GenericName Comment Keywords; do
    check "desktop entry's $key is English" \
        bash -c "grep '^$key=' '$entry' | LC_ALL=C grep -qvP '[^\\x20-\\x7e]'"
    check "desktop entry's $key has a Bulgarian translation" grep -q "^$key\[bg\]=" "$entry"
done
for tag in name summary; do
    check "metainfo's $tag is English, with a Bulgarian one" python3 -c '
import sys, xml.etree.ElementTree as ET
tree = ET.parse(sys.argv[1]).getroot()
lang = "{http://www.w3.org/XML/1998/namespace}lang"
texts = {e.get(lang): e.text for e in tree.findall(sys.argv[2])}
sys.exit(not (texts.get(None, "").isascii() and texts.get("bg") and not texts["bg"].isascii()))
' "$metainfo" "$tag"
done

check "metainfo names a homepage" grep -q '<url type="homepage">https://' "$metainfo"
# With a publisher's address, that is the homepage.
generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$build/CMakeCache.txt")
cmake -S "$source_dir" -B "$work/published" -G "$generator" -DBUILD_TESTING=OFF \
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

echo "$failures failed"
[ "$failures" -eq 0 ]
