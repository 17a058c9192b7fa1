#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Fetches Debian's qt6-base source of one version into FETCHED (unless its .dsc is there
# already) and unpacks it into DIR with Debian's patches applied, in the current folder:
#   scripts/qt-source.sh VERSION FETCHED DIR
# The files stay in FETCHED exactly as fetched, for whoever ships them as the source.
# A private source list, lists and cache for this one fetch, with a deb-src line for each
# archive and suite the system installs from (the release, -updates, -security), since the
# installed qt6-base-dev may come from any of them; the system's stay as they are, and it
# needs no root.
set -euo pipefail
usage="usage: $0 VERSION FETCHED DIR"
version=${1:?$usage}
fetched=${2:?$usage}
dir=${3:?$usage}
work=$(pwd)
dsc=qt6-base_${version#*:}.dsc
mkdir -p "$fetched"

if [ ! -f "$fetched/$dsc" ]; then
    mkdir -p apt/lists/partial apt/cache/archives/partial apt/sources.list.d
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] && sed -n 's/^deb\([[:space:]]\)/deb-src\1/p' "$list"
    done > apt/sources.list
    for list in /etc/apt/sources.list.d/*.sources; do
        [ -f "$list" ] && sed 's/^Types:.*/Types: deb-src/' "$list" \
            > "apt/sources.list.d/$(basename "$list")"
    done
    apt_private=(-o Dir::Etc::SourceList="$work/apt/sources.list"
                 -o Dir::Etc::SourceParts="$work/apt/sources.list.d"
                 -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache")
    [ "$(id -u)" -ne 0 ] || apt_private+=(-o APT::Sandbox::User=root)
    apt-get "${apt_private[@]}" update -q
    if ! (cd "$fetched" && apt-get "${apt_private[@]}" source --download-only "qt6-base=$version")
    then
        offered=$(apt-cache "${apt_private[@]}" showsrc qt6-base 2>/dev/null \
                  | sed -n 's/^Version: //p' | sort -u | xargs)
        echo "$0: this machine has qt6-base-dev $version, whose source none of its apt" \
             "archives offers (they offer qt6-base ${offered:-in no version})." >&2
        newer=
        for offer in $offered; do
            if dpkg --compare-versions "$offer" gt "$version"; then newer=$offer; fi
        done
        if [ -n "$newer" ]; then
            echo "Bring Qt up to the archive's version (apt-get update; apt-get install" \
                 "--only-upgrade qt6-base-dev) and run this again." >&2
        else
            echo "Add the Debian archive this qt6-base-dev came from to apt's sources" \
                 "(/etc/apt/sources.list.d/) and run this again." >&2
        fi
        exit 1
    fi
fi
# apt checked every file against the archive's signed index; the .dsc's own signature
# would need the maintainers' keyring.
dpkg-source -x --no-check "$fetched/$dsc" "$dir"
