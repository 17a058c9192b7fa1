#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A school's apt repository (scripts/apt-repo.sh) as a lab machine meets it: added with a
# signed-by source, ocean-gulfs installed from it, a newer version taken by apt-get upgrade,
# and refused, by apt's own message with the installed version staying put, when the
# repository is signed by another key or a package in it is changed; and piuparts on a fresh
# system, the upgrade from the repository's version included.
# It changes this machine's apt sources and installs and removes ocean-gulfs (and, with
# piuparts, makes fresh Debian systems from the mirror this one uses): it is for a
# throwaway root (scripts/deb.sh test runs it in one). The key is a throwaway one, in a GnuPG
# home of its own that goes with the test.
# Usage: test_apt_repo.sh SOURCE_DIR PACKAGE.deb (as root)
set -euo pipefail
source_dir=$1
deb=$2
if [ "$(id -u)" -ne 0 ]; then
    echo "$0: installs packages: run it as root, in a throwaway root" >&2
    exit 2
fi
work=$(mktemp -d)
export GNUPGHOME=$work/gnupg
list=/etc/apt/sources.list.d/ocean-gulfs-test.sources
keyring=/usr/share/keyrings/ocean-gulfs-test-archive-keyring.gpg
cleanup() {
    gpgconf --kill all 2>/dev/null || true
    rm -rf "$work" "$list" "$keyring"
}
trap cleanup EXIT
chmod 755 "$work" # apt reads the repository as its own user, _apt
failures=0
check() { # description, command...
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
installed() { dpkg-query -W -f='${Version}' ocean-gulfs 2>/dev/null || echo none; }

# Two throwaway keys: the school's, and another.
mkdir -m 700 "$GNUPGHOME"
for who in school other; do
    gpg --batch --quiet --passphrase '' --quick-generate-key "$who <$who@example.org>" \
        ed25519 sign never
done
fingerprint() {
    gpg --batch --with-colons --list-secret-keys "$1" | awk -F: '/^fpr/ {print $10; exit}'
}
school=$(fingerprint school@example.org)
other=$(fingerprint other@example.org)

# The same package under later versions, as a new release would come.
version=$(dpkg-deb -f "$deb" Version)
repack() { # folder new-version [a line added to a file]
    local tree=$work/$1/tree
    mkdir -p "$work/$1"
    dpkg-deb -R "$deb" "$tree"
    sed -i "s/^Version: .*/Version: $2/" "$tree/DEBIAN/control"
    [ -z "${3:-}" ] || printf '%s\n' "$3" >>"$tree/usr/share/doc/ocean-gulfs/copyright"
    local made=$work/$1/ocean-gulfs_$2_$(dpkg-deb -f "$deb" Architecture).deb
    dpkg-deb -b --root-owner-group "$tree" "$made" >/dev/null
    rm -rf "$tree"
    echo "$made"
}
second=$(repack second "$version+1")
third=$(repack third "$version+2")
changed=$(repack changed "$version+2" "changed")

repo=$work/repo
publish() { # key deb...
    OCEAN_GULFS_APT_KEY=$1 bash "$source_dir/scripts/apt-repo.sh" "$repo" "${@:2}"
}
update() { # log
    apt-get update -q >"$1" 2>&1 || true
    grep -F "$repo" "$1" || true
}

echo "--- the school's repository, first version $version"
publish "$school" "$deb"
cp "$repo/ocean-gulfs-archive-keyring.gpg" "$keyring"
printf 'Types: deb\nURIs: file://%s\nSuites: stable\nComponents: main\nSigned-By: %s\n' \
    "$repo" "$keyring" >"$list"
apt-get purge -y -q ocean-gulfs >/dev/null 2>&1 || true
update "$work/update1"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q ocean-gulfs >"$work/install" 2>&1 ||
    tail -20 "$work/install"
check "installed from the repository: $(installed)" test "$(installed)" = "$version"

# What a sponsor runs: piuparts installs and purges the next version on a fresh system, then
# installs this one from the school's repository, upgrades it to the next and purges it.
echo "--- piuparts: $version+1 fresh, and upgraded to from $version in the repository"
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list)
# (A folder Debian 13's debconf leaves, which piuparts doesn't know.)
status=0
piuparts --distribution "$codename" --mirror "$mirror main" --bindmount "$repo" \
    --extra-repo "deb [signed-by=$repo/ocean-gulfs-archive-keyring.gpg] file://$repo stable main" \
    --ignore=/var/cache/debconf/tmp.ci/ "$second" >"$work/piuparts" 2>&1 || status=$?
grep -E 'INFO: (PASS|FAIL)|ERROR:|Installation of|Testing upgrade|upgrade' "$work/piuparts" |
    grep -v DEBUG | sed 's/^[0-9m.s:]* //' | head -20 || true
[ "$status" -eq 0 ] || tail -40 "$work/piuparts"
check "piuparts passes (status $status)" test "$status" -eq 0

echo "--- a newer version"
publish "$school" "$second"
update "$work/update2"
DEBIAN_FRONTEND=noninteractive apt-get upgrade -y -q >"$work/upgrade2" 2>&1 ||
    tail -20 "$work/upgrade2"
check "upgraded: $(installed)" test "$(installed)" = "$version+1"

# Refusals: apt warns and exits 0 when a source it verified before turns up badly signed
# (Debian 12 and 13 alike), so each is judged by apt's message and the version installed.
echo "--- a newer version signed by another key"
publish "$other" "$third"
update "$work/update3"
check "apt names the signature it can't verify" \
    grep -qE 'NO_PUBKEY|Missing key|signature verification failed|is not signed' "$work/update3"
DEBIAN_FRONTEND=noninteractive apt-get upgrade -y -q >"$work/upgrade3" 2>&1 || true
check "the version stays put: $(installed)" test "$(installed)" = "$version+1"

echo "--- a package changed after the indexes were signed"
publish "$school" "$third"
update "$work/update4"
cp "$changed" "$repo/pool/main/$(basename "$third")"
status=0
DEBIAN_FRONTEND=noninteractive apt-get upgrade -y -q >"$work/upgrade4" 2>&1 || status=$?
grep -E 'Hash Sum mismatch|unexpected size|Hashes of expected file' "$work/upgrade4" || true
check "apt names the changed file" \
    grep -qE 'Hash Sum mismatch|unexpected size' "$work/upgrade4"
check "apt-get upgrade fails (status $status)" test "$status" -ne 0
check "the version stays put: $(installed)" test "$(installed)" = "$version+1"

apt-get purge -y -q ocean-gulfs >/dev/null 2>&1 || true
echo "$failures failed"
[ "$failures" -eq 0 ]
