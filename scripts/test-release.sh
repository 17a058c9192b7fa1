#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the README's test command, or another command of the checkout, on another Debian
# release, in a minimal root of that release made with debootstrap:
#   scripts/test-release.sh trixie
#   scripts/test-release.sh trixie bash scripts/windows.sh
# The root is kept (under ${XDG_CACHE_HOME:-$HOME/.cache}/ocean-gulfs/roots) and refreshed
# with apt on the next run; the checkout's committed state is cloned into it each time.
# Needs root: debootstrap, mounts and chroot do.
set -euo pipefail
release=${1:?usage: $0 RELEASE [COMMAND...] (for example trixie)}
shift
command=("$@")
[ ${#command[@]} -gt 0 ] || command=(bash scripts/test.sh)
here=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
    echo "$0: needs root (debootstrap, mount and chroot); run it with sudo" >&2
    exit 1
fi
# The root's mounts are made in a mount namespace of the run's own, so that none of them, nor
# their unmounting, reaches the host's (its /dev above all).
if [ -z "${OCEAN_GULFS_OWN_MOUNTS:-}" ]; then
    exec env OCEAN_GULFS_OWN_MOUNTS=1 unshare --mount --propagation private \
        bash "$0" "$release" "${command[@]}"
fi
bash "$here/scripts/deps.sh" release

cache=${XDG_CACHE_HOME:-$HOME/.cache}/ocean-gulfs/roots
root=$cache/$release
archive=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
archive=${archive:-http://deb.debian.org/debian}

mounted=()
cleanup() {
    local status=$?
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${mounted[i]}" 2>/dev/null || true
    done
    exit $status
}
trap cleanup EXIT INT TERM
bind() { # what where [options]
    mkdir -p "$2"
    mount "${@:3}" "$1" "$2"
    mounted+=("$2")
}

if [ ! -f "$root/.complete" ]; then
    echo "=== $release: making a minimal root in $root"
    rm -rf "$root"
    mkdir -p "$cache"
    debootstrap --variant=minbase --include=git,ca-certificates "$release" "$root" "$archive"
    touch "$root/.complete"
fi
# The archive named as a fresh install of the release names it (the scripts read it there).
rm -f "$root/etc/apt/sources.list"
printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\n' \
    "$archive" "$release" "$release" > "$root/etc/apt/sources.list.d/debian.sources"

bind proc "$root/proc" -t proc
bind sysfs "$root/sys" -t sysfs
bind /dev "$root/dev" --rbind
bind tmpfs "$root/tmp" -t tmpfs
bind tmpfs "$root/dev/shm" -t tmpfs
cp /etc/resolv.conf "$root/etc/resolv.conf"

in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" \
        ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive "$@"
}
echo "=== $release: refreshing the root"
in_root apt-get update -q >/dev/null
in_root apt-get -y -q dist-upgrade >/dev/null

echo "=== $release: $(in_root cat /etc/debian_version), cloning $(git -C "$here" rev-parse --short HEAD)"
rm -rf "$root/work"
mkdir -p "$root/work"
git clone -q "$here" "$root/work/ocean-gulfs"
in_root bash -c 'cd /work/ocean-gulfs && "$@"' command "${command[@]}"
