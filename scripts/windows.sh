#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program for Windows (installing what is missing, and a static Qt for Windows the
# first time, cached outside the tree) and tests it under Wine. Writes, in build/windows:
#   ocean-gulfs.exe                   the program, one file that needs nothing beside it
#   ocean-gulfs-1.0.0-setup.exe       the installer (silent with /S)
#   ocean-gulfs-1.0.0.msi             the same for Group Policy and Intune (msiexec /i ... /qn)
#   ocean-gulfs-1.0.0-portable.zip    the exe, its licence texts and notices
#   ocean-gulfs-1.0.0-source.tar.xz   the program's source at this commit and the Qt source
#                                     it was built from
#   ocean-gulfs-1.0.0.spdx.json       what the release is made of (SPDX 2.3)
#   ocean-gulfs-1.0.0-signatures/     when signed: each signed file's detached signature and
#                                     SHA-256, which a rebuild attaches (docs/signing.md)
# Made on Debian 13 (elsewhere in the Debian 13 root of scripts/test-release.sh), from
# committed source only.
#   scripts/windows.sh exe   the exe alone, from the tree as it is: in an unpacked source
#                            archive, the same exe
#   scripts/windows.sh dev   builds and tests the tree as it is (uncommitted changes too),
#                            then removes the release files: nothing to hand out
# Signed when given a key, as docs/signing.md says (OCEAN_GULFS_SIGN_*). Given a release's
# signatures (OCEAN_GULFS_SIGNATURES) in its unpacked source archive, it rebuilds the exe,
# setup.exe, MSI and zip with them attached, and checks that they are the release's.
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}
case "$what" in all|exe|dev) ;; *) echo "usage: $0 [exe|dev]" >&2; exit 2 ;; esac
. scripts/release-env.sh
exe_hint="\`$0 exe\` builds a development exe alone"
# The tests sign with their own throwaway key: the release's settings stay out of them (an
# installer a test builds would otherwise be signed, and its uninstaller's signature would
# replace the release's).
tests_unsigned() {
    env -u OCEAN_GULFS_SIGN_PKCS12 -u OCEAN_GULFS_SIGN_PASSWORD_FILE \
        -u OCEAN_GULFS_SIGN_PKCS11_MODULE -u OCEAN_GULFS_SIGN_PKCS11_KEY -u OCEAN_GULFS_SIGN_CERT \
        -u OCEAN_GULFS_SIGN_PIN_FILE -u OCEAN_GULFS_SIGN_TIMESTAMP_URL -u OCEAN_GULFS_SIGNATURES \
        -u SOFTHSM2_CONF "$@"
}
rebuild=
if [ -n "${OCEAN_GULFS_SIGNATURES:-}" ] && [ "$what" = all ] && ! in_git; then
    rebuild=yes
fi
refuse_uncommitted "$what" "exe dev${rebuild:+ all}"
release_elsewhere build/windows "$what" scripts/windows.sh "$what"
bash scripts/deps.sh windows
# Release files carry the commit's date, not the build's (outside git, the zip's fixed one;
# a rebuild with a release's signatures, the date they were made with).
if in_git && epoch=$(git log -1 --format=%ct 2>/dev/null); then
    export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$epoch}
elif [ -f "${OCEAN_GULFS_SIGNATURES:-/nonexistent}/SOURCE_DATE_EPOCH" ]; then
    SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(cat "$OCEAN_GULFS_SIGNATURES/SOURCE_DATE_EPOCH")}
    export SOURCE_DATE_EPOCH
fi
OCEAN_GULFS_WINDOWS_QT=$(bash scripts/static-qt.sh windows | tail -1)
export OCEAN_GULFS_WINDOWS_QT
echo "=== windows (Qt: $OCEAN_GULFS_WINDOWS_QT)"
cmake --preset windows
if [ "$what" = exe ]; then
    cmake --build --preset windows --target ocean-gulfs
    ls -l build/windows/ocean-gulfs.exe
    sha256sum build/windows/ocean-gulfs.exe
    exit 0
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
# A failed build (a signing step's, say) leaves no download half made beside the others.
if ! cmake --build --preset windows; then
    rm -f build/windows/ocean-gulfs-"$version"-setup.exe build/windows/ocean-gulfs-"$version".msi \
        build/windows/ocean-gulfs-"$version"-portable.zip
    exit 1
fi
source=build/windows/ocean-gulfs-$version-source.tar.xz
if [ "$what" = dev ]; then
    # The source archive would be the commit's, not this tree's: no test of it.
    tests_unsigned ctest --preset windows -E '^(source|sbom)$'
    rm -rf build/windows/ocean-gulfs-"$version"-* build/windows/ocean-gulfs-"$version".*
    echo "=== windows: a development build, tested; its release files removed"
    exit 0
fi

signatures=build/windows/ocean-gulfs-$version-signatures
signed=(ocean-gulfs.exe "ocean-gulfs-$version-setup.exe" "ocean-gulfs-$version.msi"
        "ocean-gulfs-$version-portable.zip")
if [ -n "$rebuild" ]; then
    tests_unsigned ctest --preset windows -E '^(source|sbom)$'
    echo "=== windows: the release's files again, its signatures attached"
    sums=$(realpath "$OCEAN_GULFS_SIGNATURES")/SHA256SUMS
    cp "$sums" "$OCEAN_GULFS_SIGNATURES/SOURCE_DATE_EPOCH" "$signatures/"
    (cd build/windows && sha256sum -c "$sums")
    exit 0
fi

# The corresponding source: the committed tree (with these scripts) and Qt's Debian source
# files as they were fetched, dated as the commit, as git dates its files.
git archive --format=tar --prefix="ocean-gulfs-$version/" HEAD > "$source.tar"
tar --append -f "$source.tar" -C "$OCEAN_GULFS_WINDOWS_QT/source" \
    --transform "s,^,ocean-gulfs-$version/qt6-base/," --sort=name \
    --mtime="@$(git log -1 --format=%ct)" \
    --owner=0 --group=0 --numeric-owner --mode=a+rX,u+w,go-w \
    $(cd "$OCEAN_GULFS_WINDOWS_QT/source" && ls)
xz -T1 -1 -c "$source.tar" > "$source" && rm "$source.tar"
write_sbom build/windows "$OCEAN_GULFS_WINDOWS_QT" build/windows/ocean-gulfs-"$version".spdx.json \
    build/windows/ocean-gulfs.exe build/windows/ocean-gulfs-"$version"-setup.exe \
    build/windows/ocean-gulfs-"$version".msi build/windows/ocean-gulfs-"$version"-portable.zip \
    "$source"

# What a rebuild with the signatures attached must give again.
if [ -d "$signatures" ]; then
    (cd build/windows && sha256sum "${signed[@]}") > "$signatures/SHA256SUMS"
    echo "${SOURCE_DATE_EPOCH:-946684800}" > "$signatures/SOURCE_DATE_EPOCH"
fi

tests_unsigned ctest --preset windows
ls -ld build/windows/ocean-gulfs.exe build/windows/ocean-gulfs-"$version"*
(cd build/windows &&
    sha256sum "${signed[@]}" "${source#build/windows/}" ocean-gulfs-"$version".spdx.json)
