#!/usr/bin/env bash
# Renders the 32 × 32, 256-colour window icon from its scalable source.
# Needs librsvg2-bin and imagemagick; run it after editing ocean-gulfs.svg and commit both.
set -euo pipefail
cd "$(dirname "$0")"
rsvg-convert -w 32 -h 32 ocean-gulfs.svg -o /tmp/ocean-gulfs-32-full.png
convert /tmp/ocean-gulfs-32-full.png -colors 256 PNG8:ocean-gulfs-32.png
