#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries the web build's Qt patches (packaging/web/qt-patches/) on the newest qt6-base source
# Debian has, to see what moving to that Qt would cost:
#   scripts/qt-patches.sh report
# The source is unstable's (testing's when unstable's can't be fetched), unpacked with
# Debian's patches applied and cached in ~/.cache/ocean-gulfs/qt-next/. Each patch is tried
# alone on that tree, and stacked on the ones before it (a patch that doesn't apply is left
# out of the stack). It only reports: whatever goes wrong, it says so and exits 0.
set -uo pipefail
[ "${1:-}" = report ] || { echo "usage: $0 report" >&2; exit 2; }
trap 'exit 0' EXIT
here=$(cd "$(dirname "$0")/.." && pwd)
skip() { echo "Qt patch report: $*"; exit 0; }
for tool in apt-get apt-cache dpkg-source patch xz flock; do
    command -v "$tool" >/dev/null ||
        skip "skipped, no $tool here (apt-get install apt dpkg-dev patch xz-utils util-linux)"
done
cache=${XDG_CACHE_HOME:-$HOME/.cache}/ocean-gulfs/qt-next
mkdir -p "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial" "$cache/apt/parts" \
    "$cache/fetched" 2>/dev/null || skip "skipped, $cache can't be written"
exec 9>"$cache/lock" && flock 9

# A private source list, lists and cache: the system's apt stays as it is; no root needed.
# A mirror's index past its Valid-Until is still read (it is signed): the report gives its date.
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
for suite in unstable testing; do
    echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian $suite main"
done >"$cache/apt/sources.list"
apt=(-q -o Dir::Etc::SourceList="$cache/apt/sources.list"
     -o Dir::Etc::SourceParts="$cache/apt/parts" -o Dir::State::Lists="$cache/apt/lists"
     -o Dir::Cache="$cache/apt/cache" -o Acquire::Check-Valid-Until=false)
[ "$(id -u)" -ne 0 ] || apt+=(-o APT::Sandbox::User=root)

# The newest version whose files the archive gives (a mirror may list one it doesn't hold yet).
# Offline, the lists and files of the last run are used.
notes=()
apt-get "${apt[@]}" update >"$cache/apt.log" 2>&1 && ! grep -q '^[WE]: ' "$cache/apt.log" ||
    notes+=("Debian's index not read today, the last one used")
offered=$(apt-cache "${apt[@]}" showsrc qt6-base 2>/dev/null | sed -n 's/^Version: //p' |
          sort -u -r -V)
[ -n "$offered" ] || [ ${#notes[@]} -eq 0 ] ||
    skip "skipped, Debian's source index can't be read (no network? see $cache/apt.log)"
[ -n "$offered" ] || skip "skipped, no qt6-base in Debian's unstable or testing"
for version in $offered; do
    (cd "$cache/fetched" && apt-get "${apt[@]}" source --download-only \
        "qt6-base=$version" >>"$cache/apt.log" 2>&1) && break
    notes+=("$version listed but not fetched")
    version=
done
[ -n "$version" ] || skip "skipped, none of qt6-base ${offered//$'\n'/ } could be fetched"
tree=$cache/src-$version
if [ ! -d "$tree" ]; then
    rm -rf "$cache"/src-* "$tree.new"
    dsc=$cache/fetched/qt6-base_${version#*:}.dsc
    if ! dpkg-source -x --no-check --no-copy "$dsc" "$tree.new" >"$cache/unpack.log" 2>&1 ||
       ! mv "$tree.new" "$tree"; then
        skip "skipped, $version doesn't unpack (see $cache/unpack.log)"
    fi
    upstream=${version#*:}
    find "$cache/fetched" -type f ! -name "qt6-base_${upstream%%[+-]*}*" -delete
fi

# applies, applies with fuzz/offset, already upstream (its reverse applies), or conflicts.
try() {
    local out failed gone=
    if out=$(patch -d "$1" -p1 --dry-run --batch --forward <"$2" 2>&1); then
        grep -qE 'offset|fuzz' <<<"$out" && echo "applies with fuzz/offset" || echo applies
    elif patch -d "$1" -p1 -R --dry-run --force <"$2" >/dev/null 2>&1; then
        echo "already upstream"
    else
        failed=$(grep -oE '^[0-9]+ out of [0-9]+ hunks? (FAILED|ignored)' <<<"$out" |
                 awk '{ n += $1 } END { print n + 0 }')
        grep -q "can't find file" <<<"$out" && gone="; a file gone"
        echo "conflicts ($failed of $(grep -c '^@@ ' "$2") hunks$gone)"
    fi
}

# The stack is built on a copy of the files the patches change, not of the whole tree.
patches=("$here"/packaging/web/qt-patches/*.patch)
stack=$(mktemp -d) || skip "skipped, no temporary folder"
trap 'rm -rf "$stack"; exit 0' EXIT
(cd "$tree" && sed -n 's|^+++ b/\([^[:space:]]*\).*|\1|p' "${patches[@]}" | sort -u |
    while read -r file; do [ -f "$file" ] && cp --parents "$file" "$stack"; done)

indexed=$(sed -n 's/^Date: //p' "$cache"/apt/lists/*_InRelease | head -1)
indexed=$(date -u -d "$indexed" +%F 2>/dev/null)
echo "Qt patches on Debian's qt6-base $version (its index of ${indexed:-?}), on $(date +%F):"
for note in "${notes[@]}"; do echo "  ($note)"; done
printf '%-40s %-30s %s\n' patch alone stacked
for p in "${patches[@]}"; do
    alone=$(try "$tree" "$p")
    stacked=$(try "$stack" "$p")
    case "$stacked" in
    applies*) patch -d "$stack" -p1 --batch --forward --quiet <"$p" >/dev/null 2>&1 ;;
    esac
    name=${p##*/}
    printf '%-40s %-30s %s\n' "${name%.patch}" "$alone" "$stacked"
done
