#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing for `run` (build and start the program) or
# for `test` (build and run every test), for `windows` (build and test the Windows exe) or
# for `release` (test on another Debian release) or for `web` (build and test the web build,
# on Debian 13 or later). Usage: scripts/deps.sh run|test|windows|release|web
set -euo pipefail

# The host's Qt and the tools that build with it: the program, and the Windows build's code
# generation (moc, uic, rcc) and Qt's Bulgarian texts.
qt=(cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-translations-l10n fonts-liberation2)
build=("${qt[@]}" g++ qt6-qpa-plugins libgl-dev libfontconfig-dev)
test=(xvfb xdotool xclip imagemagick python3 python3-pyatspi python3-xlib python3-pil
      at-spi2-core dbus
      desktop-file-utils appstream dpkg-dev file lintian qt6-base-private-dev reuse
      # the package test: dpkg-buildpackage with debhelper, and hardening-check; the apt
      # repository's test: apt-ftparchive and gpg
      debhelper devscripts apt-utils gnupg
      # the SBOMs' test
      python3-jsonschema python3-license-expression
      # the publisher test's validators of the Windows texts (windres preprocesses with the
      # cross C compiler; the MSI's times are set with olefile)
      binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64-posix nsis wixl msitools icoutils
      python3-olefile)

# The Windows build: the cross compiler, Debian's qt6-base source unpacked and built, the
# installer's and the MSI's tools, git and xz for the source archive, and Wine to test with.
windows=("${qt[@]}" g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
         dpkg-dev nsis wixl msitools git xz-utils zip unzip wine wine64 xvfb xdotool
         imagemagick icoutils tesseract-ocr tesseract-ocr-bul python3 python3-xlib python3-pil
         python3-fonttools python3-olefile python3-jsonschema
         python3-license-expression
         # signing and its tests: osslsigncode, a token through PKCS#11 (SoftHSM2 for the
         # tests' own), openssl's time-stamp server, the tests' throwaway PKI
         osslsigncode libengine-pkcs11-openssl softhsm2 openssl python3-cryptography)

# The web build: emscripten and Debian's qt6-base source built with it, the font it embeds,
# the site's compressors, and the browsers and tools its tests drive them with.
web=("${qt[@]}" emscripten dpkg-dev patch gzip brotli zip unzip python3-jsonschema
     python3-license-expression
     chromium firefox-esr python3 python3-websocket python3-pil tesseract-ocr tesseract-ocr-bul
     # the smaller gzip files, the app's icons, and the web servers the README configures
     zopfli librsvg2-bin nginx libnginx-mod-http-brotli-static apache2-bin media-types
     # a real Firefox window's accessible tree, read over the accessibility bus
     xvfb dbus at-spi2-core python3-pyatspi
     # the browser test tools from npm (tests/web/npm)
     nodejs npm)

# Another Debian release's root, made and entered by scripts/test-release.sh.
release=(debootstrap git)

case "${1:-}" in
run) wanted=("${build[@]}") ;;
test) wanted=("${build[@]}" "${test[@]}") ;;
windows) wanted=("${windows[@]}") ;;
release) wanted=("${release[@]}") ;;
web) wanted=("${web[@]}") ;;
*) echo "usage: $0 run|test|windows|release|web" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done
# The web tests' tools from npm, at the lock file's versions, into tests/web/npm. Without
# them the web tests can't all run, so a registry out of reach stops here, as apt would.
npm_tools() {
    [ "$1" = web ] || return 0
    npm ci --prefix "$(dirname "$0")/../tests/web/npm" --ignore-scripts --no-audit --no-fund \
        --prefer-offline --loglevel=error || {
        echo "$0: npm could not install tests/web/npm's tools (axe-core) from its registry;" \
             "a web proxy's certificate authority belongs in /usr/local/share/ca-certificates" >&2
        exit 1
    }
}
[ ${#missing[@]} -eq 0 ] && { npm_tools "$1"; exit 0; }

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
npm_tools "$1"
