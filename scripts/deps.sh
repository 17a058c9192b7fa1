#!/usr/bin/env bash
# Installs the Debian packages that are missing for `run` (build and start the program) or
# for `test` (build and run every test). Usage: scripts/deps.sh run|test
set -euo pipefail

build=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libfontconfig-dev
       fonts-liberation2 qt6-translations-l10n)
test=(xvfb xdotool xclip imagemagick python3 python3-pyatspi python3-xlib python3-pil
      at-spi2-core dbus
      desktop-file-utils appstream dpkg-dev file)

case "${1:-}" in
run) wanted=("${build[@]}") ;;
test) wanted=("${build[@]}" "${test[@]}") ;;
*) echo "usage: $0 run|test" >&2; exit 2 ;;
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
