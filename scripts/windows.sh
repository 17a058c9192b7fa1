#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program for Windows (installing what is missing, and a static Qt for Windows the
# first time, cached outside the tree) and tests it under Wine. Writes, in build/windows:
#   ocean-gulfs.exe                 the program, one file that needs nothing beside it
#   ocean-gulfs-1.0.0-setup.exe     the installer (silent with /S)
#   ocean-gulfs-1.0.0-portable.zip  the exe and its licence texts
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh windows
OCEAN_GULFS_WINDOWS_QT=$(bash scripts/windows-qt.sh | tail -1)
export OCEAN_GULFS_WINDOWS_QT
echo "=== windows (Qt: $OCEAN_GULFS_WINDOWS_QT)"
cmake --preset windows
cmake --build --preset windows
ctest --preset windows
ls -l build/windows/ocean-gulfs.exe build/windows/ocean-gulfs-*-setup.exe \
    build/windows/ocean-gulfs-*-portable.zip
