#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package twice from the checkout's last commit, in two clones in different
# folders and a while apart, and checks that the two .deb files are
# the same to the byte, and that the program holds no path of the machine (tests/buildpaths.py).
# If they differ, names the first member that does (an ar member, or a file inside control.tar
# or data.tar).
# Usage: test_reproducible.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
# OCEAN_GULFS_KEEP=1 keeps the two builds for a closer look.
[ -n "${OCEAN_GULFS_KEEP:-}" ] && echo "builds in $work" || trap 'rm -rf "$work"' EXIT

# (Both under Debian's usual umask: cpack gives the .deb's own members the modes the umask
# leaves, so a umask that takes read permission away changes those bytes.)
build() { # folder
    local clone=$1
    mkdir -p "$(dirname "$clone")"
    git clone -q "$source_dir" "$clone"
    (
        umask 022
        cmake -S "$clone" -B "$clone/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DBUILD_TESTING=OFF >/dev/null
        cmake --build "$clone/build" >/dev/null
        cd "$clone/build" && cpack -G DEB >/dev/null
    )
    ls "$clone"/build/*.deb
}
first=$(build "$work/a/ocean-gulfs")
sleep 1 # a later second: no time of the build may show
second=$(build "$work/elsewhere/with/a/longer/path/og")
echo "$(git -C "$source_dir" rev-parse --short HEAD): $(basename "$first")"
sha256sum "$first" "$second" | sed "s|$work/||"

# Every time in the package is the commit's, not the build's.
committed=$(TZ=UTC git -C "$source_dir" log -1 --date=format-local:'%Y-%m-%d %H:%M:%S' --format=%cd)
times=$(dpkg-deb --fsys-tarfile "$first" | TZ=UTC tar -tv --full-time | awk '{print $4, $5}' | sort -u)
if [ "$times" != "$committed" ]; then
    echo "FAILED: the package's times are not the commit's ($committed):"
    echo "$times"
    exit 1
fi
echo "ok: every file's time is the commit's, $committed UTC"

# Nothing of either build's folders, or of this machine's home and cache, in the program.
dpkg-deb -x "$first" "$work/unpacked"
python3 "$source_dir/tests/buildpaths.py" --forbid "$work" --forbid "$source_dir" \
    "$work/unpacked/usr/bin/ocean-gulfs" | sed "s|$work/||"
[ "${PIPESTATUS[0]}" -eq 0 ] || exit 1

if cmp -s "$first" "$second"; then
    echo "ok: the two packages are the same"
    exit 0
fi

# Each member that differs, first to last, and within a tar, its first differing file.
unpack() { # deb folder
    mkdir -p "$2" && (cd "$2" && ar x "$1")
}
unpack "$first" "$work/one"
unpack "$second" "$work/two"
differing=0
for member in $(ar t "$first"); do
    cmp -s "$work/one/$member" "$work/two/$member" && continue
    if [ $differing -eq 0 ]; then
        echo "FAILED: the packages differ first in $member"
    else
        echo "FAILED: and in $member"
    fi
    differing=$((differing + 1))
    if [[ $member == *.tar* ]]; then
        for side in one two; do
            tar -tvf "$work/$side/$member" --full-time >"$work/$side/$member.list"
            mkdir "$work/$side/$member.d" && tar -xf "$work/$side/$member" -C "$work/$side/$member.d"
        done
        diff "$work/one/$member.list" "$work/two/$member.list" | head -5 || true
        for entry in $(tar -tf "$work/one/$member"); do
            [ -f "$work/one/$member.d/$entry" ] || continue
            if ! cmp -s "$work/one/$member.d/$entry" "$work/two/$member.d/$entry"; then
                echo "  first differing file: $entry"
                break
            fi
        done
    fi
done
[ $differing -gt 0 ] || echo "FAILED: the packages differ, though each member is the same (ar headers)"
exit 1
