#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the icons from their scalable source: the 32 × 32, 256-colour window icon, and the
# Windows icon with 16, 32, 48 and 256 pixel sizes. Needs librsvg2-bin, imagemagick and
# icoutils; run it after editing ocean-gulfs.svg and commit what it writes.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rsvg-convert -w 32 -h 32 ocean-gulfs.svg -o "$work/32-full.png"
/usr/bin/convert "$work/32-full.png" -colors 256 PNG8:ocean-gulfs-32.png
for size in 16 48 256; do
    rsvg-convert -w $size -h $size ocean-gulfs.svg -o "$work/$size.png"
done
# The large size is kept as PNG inside the icon, as Windows expects.
icotool -c -o ocean-gulfs.ico "$work/16.png" ocean-gulfs-32.png "$work/48.png" -r "$work/256.png"
