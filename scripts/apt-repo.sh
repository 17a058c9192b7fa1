#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes, or adds packages to, a school's own signed apt repository:
#   OCEAN_GULFS_APT_KEY=KEY bash scripts/apt-repo.sh REPO_DIR PACKAGE.deb...
# The packages go to REPO_DIR/pool/main/, the indexes to REPO_DIR/dists/stable/ (made by
# Debian's apt-ftparchive), signed (InRelease and Release.gpg) with the OpenPGP key KEY, a key
# id or fingerprint in the caller's GnuPG home (GNUPGHOME is honoured). Its public key is
# exported as REPO_DIR/ocean-gulfs-archive-keyring.gpg, for each machine's signed-by.
# A package already in the pool under the same name with other contents is refused: apt would
# take either for the other.
set -euo pipefail
usage="usage: $0 REPO_DIR PACKAGE.deb..."
[ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
repo=$1
shift
key=${OCEAN_GULFS_APT_KEY:-}
if [ -z "$key" ]; then
    echo "$0: OCEAN_GULFS_APT_KEY names no key (a key id or fingerprint in your GnuPG home)" >&2
    exit 2
fi
for tool in apt-ftparchive gpg dpkg-deb; do
    command -v "$tool" >/dev/null ||
        { echo "$0: $tool is missing (Debian's apt-utils, gnupg, dpkg)" >&2; exit 1; }
done
# The key must be there and able to sign before anything is changed.
if ! gpg --batch --list-secret-keys "$key" >/dev/null 2>&1; then
    echo "$0: no secret key $key in ${GNUPGHOME:-~/.gnupg}" >&2
    exit 1
fi
for deb in "$@"; do
    dpkg-deb -f "$deb" Package >/dev/null ||
        { echo "$0: $deb is not a Debian package" >&2; exit 1; }
done

pool=$repo/pool/main
mkdir -p "$pool"
for deb in "$@"; do
    name=$(basename "$deb")
    if [ -e "$pool/$name" ] && ! cmp -s "$deb" "$pool/$name"; then
        echo "$0: $pool/$name is there already with other contents;" \
            "give the package a new version" >&2
        exit 1
    fi
    cp "$deb" "$pool/$name"
    chmod 644 "$pool/$name"
done

dists=dists/stable
architectures=$(for deb in "$repo"/pool/main/*.deb; do dpkg-deb -f "$deb" Architecture; done |
    grep -vx all | sort -u | tr '\n' ' ')
architectures=${architectures% }
# Packages for all architectures alone: the index of this machine's.
[ -n "$architectures" ] || architectures=$(dpkg --print-architecture)
cd "$repo"
rm -rf "$dists.new"
for arch in $architectures; do
    mkdir -p "$dists.new/main/binary-$arch"
    # (Paths in the index are relative to REPO_DIR, as apt asks for them.)
    apt-ftparchive --arch "$arch" packages pool/main >"$dists.new/main/binary-$arch/Packages"
    gzip -9n <"$dists.new/main/binary-$arch/Packages" >"$dists.new/main/binary-$arch/Packages.gz"
done
apt-ftparchive \
    -o APT::FTPArchive::Release::Origin=ocean-gulfs \
    -o APT::FTPArchive::Release::Label=ocean-gulfs \
    -o APT::FTPArchive::Release::Suite=stable \
    -o APT::FTPArchive::Release::Codename=stable \
    -o APT::FTPArchive::Release::Components=main \
    -o "APT::FTPArchive::Release::Architectures=$architectures" \
    release "$dists.new" >"$dists.Release"
mv "$dists.Release" "$dists.new/Release"
gpg --batch --yes --local-user "$key" --clearsign -o "$dists.new/InRelease" "$dists.new/Release"
gpg --batch --yes --local-user "$key" --armor --detach-sign -o "$dists.new/Release.gpg" \
    "$dists.new/Release"
gpg --batch --yes --export "$key" >ocean-gulfs-archive-keyring.gpg.new
mv ocean-gulfs-archive-keyring.gpg.new ocean-gulfs-archive-keyring.gpg
# The new indexes are made beside the old and take their place only once complete and signed.
rm -rf "$dists.old"
[ ! -d "$dists" ] || mv "$dists" "$dists.old"
mv "$dists.new" "$dists"
rm -rf "$dists.old"
chmod -R a+rX .
packages=$(ls pool/main/*.deb | wc -l)
echo "$repo: $packages packages, signed by $key"
