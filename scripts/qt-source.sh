#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fetches Debian's qt6-base source of one version and unpacks it, with Debian's patches
# applied: scripts/qt-source.sh VERSION DIR (in the current folder, which it fills).
# A private source list, lists and cache for this one fetch: the system's stay as they are,
# and it needs no root.
set -euo pipefail
version=${1:?usage: $0 VERSION DIR}
dir=${2:?usage: $0 VERSION DIR}
work=$(pwd)
archive=$(sed -n "s/^URIs: *//p" /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1 || true)
archive=${archive:-http://deb.debian.org/debian}
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
mkdir -p apt/lists/partial apt/cache/archives/partial
echo "deb-src $archive $suite main" > apt/sources.list
apt_private=(-o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache")
[ "$(id -u)" -ne 0 ] || apt_private+=(-o APT::Sandbox::User=root)
apt-get "${apt_private[@]}" update -q
if ! apt-get "${apt_private[@]}" source --download-only "qt6-base=$version"; then
    echo "$0: $archive has no qt6-base $version source, the version of this machine's" \
         "qt6-base-dev; bring the machine up to date (apt-get upgrade) and run this again" >&2
    exit 1
fi
# apt checked every file against the archive's signed index; the .dsc's own signature
# would need the maintainers' keyring.
dpkg-source -x --no-check qt6-base_*.dsc "$dir"
