#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source package and the .deb from the last commit as Debian's builders do:
# the commit's `git archive` (without debian/) as the orig tarball, debian/ beside it, and
# dpkg-buildpackage as an ordinary user (as root: nobody), with the tests that need only the
# Build-Depends. Installs the Build-Depends first (apt-get build-dep, with sudo when not root).
# Writes build/deb/: the .dsc, the tarballs, the .debs, .buildinfo and .changes, the log, and
# the package's SBOM (SPDX 2.3: the program and the Debian packages it loads, as built here).
#   scripts/deb.sh [nocheck|test]
# nocheck builds without the tests, or their Build-Depends. test then tests the package on
# this machine, which it installs the package and the tests' tools on (meant for a throwaway
# root: scripts/test-release.sh RELEASE --clean -- bash scripts/deb.sh test): autopkgtest
# (the desktop tests against the installed program), and the tests the package build leaves
# out or skips (the package test with lintian, the licensing, committed and publisher tests),
# and the package installed and upgraded from a signed apt repository, and by piuparts
# (tests/install).
set -euo pipefail
cd "$(dirname "$0")/.."
here=$(pwd)
nocheck=
test=
case "${1:-}" in
"") ;;
nocheck) nocheck=yes ;;
test) test=yes ;;
*) echo "usage: $0 [nocheck|test]" >&2; exit 2 ;;
esac
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" != "$here" ]; then
    echo "$0: a release is made from a git checkout" >&2
    exit 1
fi
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "$0: refusing to make release files from a tree with uncommitted changes" >&2
    exit 1
fi

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
profiles=()
[ -z "$nocheck" ] || profiles=(-P nocheck)
if ! dpkg-checkbuilddeps "${profiles[@]}" 2>/dev/null; then
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        dpkg-dev
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q \
        --no-install-recommends "${profiles[@]}" "$here"
fi
# The SBOM's writer (which a build without the tests doesn't otherwise need).
if [ ! -x /usr/bin/python3 ]; then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
        --no-install-recommends python3
fi

version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
out=$here/build/deb
rm -rf "$out"
mkdir -p "$out"
# (A folder of its own, which nobody can reach wherever the checkout is.)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git archive --format=tar.gz --prefix="ocean-gulfs-$upstream/" \
    -o "$work/ocean-gulfs_$upstream.orig.tar.gz" HEAD ':(exclude)debian'
git archive --format=tar HEAD debian | tar -C "$work" -xf -
as=()
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$work"
    chown -R nobody:nogroup "$work"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
options="parallel=$(nproc)${nocheck:+ nocheck}"
echo "=== dpkg-buildpackage $version (DEB_BUILD_OPTIONS=$options)"
status=0
started=$(date +%s)
"${as[@]}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$work" LC_ALL=C.UTF-8 \
    DEB_BUILD_OPTIONS="$options" ${nocheck:+DEB_BUILD_PROFILES=nocheck} \
    bash -c 'umask 022 && cd "$1" && tar -xzf "ocean-gulfs_$2.orig.tar.gz" &&
             cp -r debian "ocean-gulfs-$2/" && cd "ocean-gulfs-$2" && dpkg-buildpackage -us -uc' \
    build "$work" "$upstream" >"$out/build.log" 2>&1 || status=$?
if [ $status -ne 0 ]; then
    tail -60 "$out/build.log"
    echo "$0: dpkg-buildpackage failed (the whole log: build/deb/build.log)" >&2
    exit $status
fi
mv "$work"/*.dsc "$work"/*.tar.* "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes "$out/"
# The SBOM, by the code that writes the Windows and web releases' own: from the libraries the
# program needs, the Debian packages that hold them here, as the package was built with.
arch=$(dpkg --print-architecture)
dpkg-deb -x "$out/ocean-gulfs_${version}_$arch.deb" "$work/unpacked"
/usr/bin/python3 packaging/windows/notices.py shared \
    --binary "$work/unpacked/usr/bin/ocean-gulfs" --evidence "$work/evidence.json"
maintainer=$(dpkg-deb -f "$out/ocean-gulfs_${version}_$arch.deb" Maintainer)
files=()
for file in "$out"/*.deb "$out"/*.dsc "$out"/*.tar.*; do files+=(--file "$file"); done
/usr/bin/python3 packaging/windows/notices.py sbom --linkage dynamic \
    --evidence "$work/evidence.json" --name ocean-gulfs --version "$version" \
    --licence GPL-3.0-or-later --supplier "${maintainer% <*}" \
    --epoch "$(dpkg-parsechangelog -S Timestamp)" "${files[@]}" \
    --out "$out/ocean-gulfs_${version}_$arch.spdx.json"
# Under sudo the checkout is someone else's: the files are theirs too.
[ "$(id -u)" -ne 0 ] || chown -R --reference="$here" "$out"
tests=$(grep -E '[0-9]+% tests passed' "$out/build.log" || echo 'no tests')
echo "=== built in $(($(date +%s) - started)) s: $tests"
ls "$out"
[ -n "$test" ] || exit 0

echo "=== autopkgtest"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    autopkgtest piuparts debootstrap
status=0
"${sudo[@]}" autopkgtest --output-dir "$out/autopkgtest" "$out"/ocean-gulfs_*.deb "$here" \
    -- null || status=$?
# (2: some test skipped, which none may be.)
[ $status -eq 0 ] || { echo "$0: autopkgtest failed ($status)" >&2; exit 1; }
echo "=== the tests the package build leaves out"
bash scripts/deps.sh test
cmake --preset ci >/dev/null
# (The package test takes this build as its first, and makes the second itself.)
OCEAN_GULFS_PACKAGE_BUILT=$out ctest --preset ci --verbose \
    -R '^(package|licensing|committed|publisher)$'
echo "=== the package from a school's apt repository"
bash tests/install/test_apt_repo.sh "$here" "$out"/ocean-gulfs_*.deb
