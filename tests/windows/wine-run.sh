#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows exe under Wine, in the prefix and on the display that scripts/windows.sh
# prepared (WINEPREFIX, DISPLAY), and ends with the exe's own status.
set -euo pipefail
export WINEDEBUG=${WINEDEBUG:--all}
exec wine "$@"
