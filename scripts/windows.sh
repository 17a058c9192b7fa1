#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program for Windows (installing what is missing, and a static Qt for Windows the
# first time, cached outside the tree) and tests it under Wine. Writes, in build/windows:
#   ocean-gulfs.exe                   the program, one file that needs nothing beside it
#   ocean-gulfs-1.0.0-setup.exe       the installer (silent with /S)
#   ocean-gulfs-1.0.0.msi             the same for Group Policy and Intune (msiexec /i ... /qn)
#   ocean-gulfs-1.0.0-portable.zip    the exe, its licence texts and notices
#   ocean-gulfs-1.0.0-source.tar.xz   the program's source at this commit and the Qt source
#                                     it was built from
# `scripts/windows.sh exe` builds the exe alone: in an unpacked source archive, the same exe.
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}
case "$what" in all|exe) ;; *) echo "usage: $0 [exe]" >&2; exit 2 ;; esac
bash scripts/deps.sh windows
# Release files carry the commit's date, not the build's (outside git, the zip's fixed one).
if epoch=$(git log -1 --format=%ct 2>/dev/null); then
    export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$epoch}
fi
OCEAN_GULFS_WINDOWS_QT=$(bash scripts/windows-qt.sh | tail -1)
export OCEAN_GULFS_WINDOWS_QT
echo "=== windows (Qt: $OCEAN_GULFS_WINDOWS_QT)"
cmake --preset windows
if [ "$what" = exe ]; then
    cmake --build --preset windows --target ocean-gulfs
    ls -l build/windows/ocean-gulfs.exe
    exit 0
fi
cmake --build --preset windows

# The corresponding source: the committed tree (with these scripts) and Qt's Debian source
# files as they were fetched.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
source=build/windows/ocean-gulfs-$version-source.tar.xz
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "$0: warning: uncommitted changes; $source holds the last commit without them" >&2
fi
# Dated as the commit, as git dates its files, so that the archive is reproducible too.
git archive --format=tar --prefix="ocean-gulfs-$version/" HEAD > "$source.tar"
tar --append -f "$source.tar" -C "$OCEAN_GULFS_WINDOWS_QT/source" \
    --transform "s,^,ocean-gulfs-$version/qt6-base/," --sort=name \
    --mtime="@$(git log -1 --format=%ct)" \
    --owner=0 --group=0 --numeric-owner --mode=a+rX,u+w,go-w \
    $(cd "$OCEAN_GULFS_WINDOWS_QT/source" && ls)
xz -T1 -1 -c "$source.tar" > "$source" && rm "$source.tar"

ctest --preset windows
ls -l build/windows/ocean-gulfs.exe build/windows/ocean-gulfs-"$version"*
