#!/usr/bin/env bash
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
usr/share/icons/hicolor/32x32/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/metainfo/$id.metainfo.xml"
installed=$(cd "$work/root" && find . -type f | sed 's|^\./||' | sort)
check "installed files" test "$installed" = "$expected"
check "the program is executable" test -x "$work/root/usr/bin/ocean-gulfs"

echo "--- desktop-file-validate"
check "desktop file valid" desktop-file-validate "$work/root/usr/share/applications/$id.desktop"
echo "--- appstreamcli validate --no-net"
check "metainfo valid" appstreamcli validate --no-net --explain \
    "$work/root/usr/share/metainfo/$id.metainfo.xml"
echo "--- appstreamcli validate-tree --no-net"
check "installed tree valid" appstreamcli validate-tree --no-net "$work/root"
check "icon is 32 x 32" bash -c "file '$work/root/usr/share/icons/hicolor/32x32/apps/$id.png' \
    | grep -q '32 x 32, 8-bit colormap'"

echo "--- cpack -G DEB"
(cd "$work" && cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >/dev/null)
deb=$(ls "$work"/package/*.deb)
echo "--- dpkg-deb -f $(basename "$deb")"
dpkg-deb -f "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
check "package name" test "$(dpkg-deb -f "$deb" Package)" = ocean-gulfs
check "package architecture" test "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)"
for needed in libc6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins fonts-liberation2; do
    check "depends on $needed" grep -q "\b$needed\b" <<<"$depends"
done
contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./||' | sort)
check "package files" test "$contents" = "$expected"

echo "$failures failed"
[ "$failures" -eq 0 ]
