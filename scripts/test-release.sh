#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the README's test command on another Debian release, in a minimal root of that release
# made with debootstrap:
#   scripts/test-release.sh RELEASE
#   scripts/test-release.sh RELEASE [--working-tree] [--clean] [--out DIR]... -- COMMAND [ARGS...]
# The first form runs scripts/test.sh; the second runs COMMAND ARGS instead (in the clone's top
# folder) and, only if it succeeds, copies each DIR (relative to the checkout, e.g. build/web)
# from the clone back into this checkout, replacing what was there. The exit status is the
# command's.
# The root is kept (under ${XDG_CACHE_HOME:-$HOME/.cache}/ocean-gulfs/roots), with its own
# caches in /root/.cache, and refreshed with apt on the next run; the checkout's committed
# state is cloned into it each time. With --working-tree, the tracked files' uncommitted
# changes go with it; outside git (an unpacked source archive) the folder's files are copied,
# without its build/ folder.
# With --clean the run gets a root of its own that holds only what debootstrap put there: a
# kept one (in roots/clean/RELEASE) that no run changes, as each sees it through an overlay
# thrown away at the end (a package built there needs nothing that isn't in its Build-Depends).
# One run uses a root at a time: a second one waits for the first (a lock).
# The signing settings (OCEAN_GULFS_SIGN_*, OCEAN_GULFS_SIGNATURES, SOFTHSM2_CONF) reach the
# command, the files they name bound read-only into the run's own /tmp, never copied.
# Everything runs in a mount and PID namespace of its own: no mount made here reaches the
# host whatever its propagation (systemd makes / shared), and no process started in the root
# outlives the run. Needs root: debootstrap, unshare, mounts and chroot do.
set -euo pipefail
usage="usage: $0 RELEASE [--working-tree] [--clean] [--out DIR]... [-- COMMAND [ARGS...]]"
release=${1:?$usage}
shift
outs=()
working_tree=
clean=
own_command=
command=(bash scripts/test.sh)
while [ $# -gt 0 ]; do
    case "$1" in
    --out)
        dir=${2:?$usage}
        case "/$dir/" in
        //* | */../* | */./*) echo "$0: --out takes a path inside the checkout: $dir" >&2; exit 2 ;;
        esac
        outs+=("${dir%/}")
        shift 2
        ;;
    --working-tree) working_tree=yes; shift ;;
    --clean) clean=yes; shift ;;
    --)
        shift
        [ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }
        command=("$@")
        own_command=yes
        break
        ;;
    *) echo "$usage" >&2; exit 2 ;;
    esac
done
[ ${#outs[@]} -eq 0 ] || [ -n "$own_command" ] || { echo "$0: --out goes with -- COMMAND" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
    echo "$0: needs root (debootstrap, unshare, mount and chroot); run it with sudo" >&2
    exit 1
fi

# Outside the namespace yet: enter it. (Inside, the script runs again as PID 1.)
if [ "${OCEAN_GULFS_RELEASE_NAMESPACE:-}" != "$$" ]; then
    bash "$here/scripts/deps.sh" release
    # PID 1 of the new PID namespace is this script again: when it ends, the kernel ends
    # whatever is left in the namespace. Private propagation keeps every mount in it. Should
    # unshare itself be killed, the script is told to end (and clean up) too.
    again=("$release")
    [ -z "$working_tree" ] || again+=(--working-tree)
    [ -z "$clean" ] || again+=(--clean)
    for dir in "${outs[@]}"; do again+=(--out "$dir"); done
    exec unshare --mount --pid --fork --kill-child=TERM --mount-proc --propagation private \
        env OCEAN_GULFS_RELEASE_NAMESPACE=1 bash "$here/scripts/test-release.sh" "${again[@]}" -- "${command[@]}"
fi

cache=${XDG_CACHE_HOME:-$HOME/.cache}/ocean-gulfs/roots
[ -z "$clean" ] || cache=$cache/clean
root=$cache/$release
archive=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
archive=${archive:-http://deb.debian.org/debian}

# The root's clone and mounts are one run's at a time.
mkdir -p "$cache"
exec 9>"$cache/$release.lock"
if ! flock -n 9; then
    echo "=== $release: another run is using the root in $cache; waiting for it" >&2
    flock 9
fi

mounted=()
in_root_pids() {
    local link pid
    for link in /proc/[0-9]*/root; do
        pid=${link#/proc/}
        pid=${pid%/root}
        [ "$(readlink "$link" 2>/dev/null)" = "$root" ] && echo "$pid"
    done
    return 0
}
end_root_processes() {
    local pids round
    for round in TERM TERM TERM KILL; do
        pids=$(in_root_pids)
        [ -n "$pids" ] || return 0
        # shellcheck disable=SC2086 # one word per process id
        kill -s "$round" $pids 2>/dev/null || true
        sleep 1
    done
}
cleanup() {
    local status=$?
    trap - EXIT INT TERM
    end_root_processes
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -R "${mounted[i]}" 2>/dev/null || echo "$0: could not unmount ${mounted[i]}" >&2
    done
    if [ -n "$clean" ] && ! mountpoint -q "$cache/$release.run/root"; then
        rm -rf "$cache/$release.run"
    fi
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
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
root=$(realpath "$root")
if [ -n "$clean" ]; then
    # The run's changes go to a folder of its own, removed with it.
    rm -rf "$cache/$release.run"
    mkdir -p "$cache/$release.run/changes" "$cache/$release.run/work"
    bind overlay "$cache/$release.run/root" -t overlay -o "lowerdir=$root,upperdir=$cache/$release.run/changes,workdir=$cache/$release.run/work"
    root=$cache/$release.run/root
fi

bind proc "$root/proc" -t proc
bind sysfs "$root/sys" -t sysfs
bind /dev "$root/dev" --rbind
bind tmpfs "$root/tmp" -t tmpfs
bind tmpfs "$root/dev/shm" -t tmpfs
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The host's own certificate authorities (a school's web proxy, say) for the tools that fetch
# over HTTPS in the root (npm): in the run's /tmp, which goes with it, not kept in the root.
extra_ca=()
if [ -n "$(find /usr/local/share/ca-certificates -name '*.crt' 2>/dev/null)" ]; then
    find /usr/local/share/ca-certificates -name '*.crt' -exec cat {} + > "$root/tmp/host-ca.pem"
    extra_ca=(NODE_EXTRA_CA_CERTS=/tmp/host-ca.pem)
fi

# The signing settings (docs/signing.md) reach the command in the root as they are, each file
# or folder they name bound read-only into the run's own /tmp (a tmpfs that goes with the
# run): no key, password or PIN is copied into the root or its cache.
signing=()
bind_setting() { # variable [rw]
    local value=${!1:-} inside=/tmp/signing/$1
    [ -n "$value" ] || return 0
    if [ ! -e "$value" ]; then
        echo "$0: $1: no such file or folder: $value" >&2
        exit 2
    fi
    mkdir -p "$root/tmp/signing"
    if [ -d "$value" ]; then mkdir -p "$root$inside"; else : > "$root$inside"; fi
    mount --bind -o "${2:-ro}" "$value" "$root$inside"
    mounted+=("$root$inside")
    signing+=("$1=$inside")
}
for setting in OCEAN_GULFS_SIGN_PKCS12 OCEAN_GULFS_SIGN_PASSWORD_FILE \
    OCEAN_GULFS_SIGN_PKCS11_MODULE OCEAN_GULFS_SIGN_CERT OCEAN_GULFS_SIGN_PIN_FILE \
    OCEAN_GULFS_SIGNATURES; do
    bind_setting "$setting"
done
for setting in OCEAN_GULFS_SIGN_PKCS11_KEY OCEAN_GULFS_SIGN_TIMESTAMP_URL; do
    [ -z "${!setting:-}" ] || signing+=("$setting=${!setting}")
done
# A SoftHSM2 token: its folder (written to as it is used), under a configuration that names
# it where it is bound. A USB token's module talks to the host's pcscd.
if [ -n "${SOFTHSM2_CONF:-}" ]; then
    tokens=$(sed -n 's/^[[:space:]]*directories\.tokendir[[:space:]]*=[[:space:]]*//p' "$SOFTHSM2_CONF")
    OCEAN_GULFS_SOFTHSM_TOKENS=$tokens bind_setting OCEAN_GULFS_SOFTHSM_TOKENS rw
    sed 's,^[[:space:]]*directories\.tokendir[[:space:]]*=.*,directories.tokendir = /tmp/signing/OCEAN_GULFS_SOFTHSM_TOKENS,' \
        "$SOFTHSM2_CONF" > "$root/tmp/signing/softhsm2.conf"
    signing+=(SOFTHSM2_CONF=/tmp/signing/softhsm2.conf)
fi
if [ -S /run/pcscd/pcscd.comm ] && [ ${#signing[@]} -gt 0 ]; then
    bind /run/pcscd "$root/run/pcscd" --bind
fi

# Each command in the root runs in the background while the script waits for it: a signal
# (unshare's, Ctrl+C) then ends the wait at once and the clean-up runs.
in_root() {
    in_root_now "$@" &
    wait $!
}
in_root_now() {
    # (The root's own folder on the host is named, so that tests can look for it.)
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" \
        OCEAN_GULFS_ROOT_PATH="$root" ${signing[@]+"${signing[@]}"} \
        ${extra_ca[@]+"${extra_ca[@]}"} \
        ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive "$@"
}
echo "=== $release: refreshing the root"
in_root apt-get update -q >/dev/null
in_root apt-get -y -q dist-upgrade >/dev/null

rm -rf "$root/work"
mkdir -p "$root/work"
clone=$root/work/ocean-gulfs
if [ "$(git -C "$here" rev-parse --show-toplevel 2>/dev/null)" = "$here" ]; then
    echo "=== $release: $(in_root cat /etc/debian_version), cloning $(git -C "$here" rev-parse --short HEAD)"
    git clone -q "$here" "$clone"
    if [ -n "$working_tree" ] && ! git -C "$here" diff --quiet HEAD; then
        echo "=== $release: with the working tree's uncommitted changes"
        git -C "$here" diff --binary HEAD | git -C "$clone" apply --whitespace=nowarn
    fi
elif [ -n "$working_tree" ]; then
    echo "=== $release: $(in_root cat /etc/debian_version), copying $here (not a git checkout)"
    mkdir "$clone"
    tar -C "$here" --exclude=./build -cf - . | tar -C "$clone" -xf -
else
    echo "$0: $here is not a git checkout (--working-tree copies its files instead)" >&2
    exit 2
fi
status=0
in_root bash -c 'cd /work/ocean-gulfs && exec "$@"' command "${command[@]}" || status=$?
if [ $status -eq 0 ]; then
    for dir in "${outs[@]}"; do
        [ -e "$root/work/ocean-gulfs/$dir" ] || { echo "$0: the command made no $dir" >&2; status=1; continue; }
        echo "=== $release: copying $dir back"
        rm -rf "${here:?}/$dir"
        mkdir -p "$(dirname "$here/$dir")"
        cp -a "$root/work/ocean-gulfs/$dir" "$here/$dir"
        # Under sudo the checkout is someone else's: the copy is theirs too.
        chown -R --reference="$here" "$here/$dir"
    done
fi
exit $status
