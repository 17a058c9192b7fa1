#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The static Qt for WebAssembly: scripts/static-qt.sh builds it (kept for older callers).
exec bash "$(dirname "$0")/static-qt.sh" web "$@"
