#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing for `run` (build and start the program) or
# for `test` (build and run every test) or for `windows` (build and test the Windows exe).
# Usage: scripts/deps.sh run|test|windows
set -euo pipefail

build=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libfontconfig-dev
       fonts-liberation2 qt6-translations-l10n)
test=(xvfb xdotool xclip imagemagick python3 python3-pyatspi python3-xlib python3-pil
      at-spi2-core dbus
      desktop-file-utils appstream dpkg-dev file)

# The Windows build: the cross compiler, Debian's qt6-base source unpacked and built (the
# host's Qt tools do the code generation), the installer's compiler, and Wine to test with.
windows=(g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 dpkg-dev
         ninja-build cmake qt6-base-dev qt6-base-dev-tools qt6-translations-l10n nsis zip unzip
         wine wine64 xvfb xdotool imagemagick icoutils tesseract-ocr tesseract-ocr-bul
         fonts-liberation2 python3 python3-xlib python3-pil)

case "${1:-}" in
run) wanted=("${build[@]}") ;;
test) wanted=("${build[@]}" "${test[@]}") ;;
windows) wanted=("${windows[@]}") ;;
*) echo "usage: $0 run|test|windows" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
