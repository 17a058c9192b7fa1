# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the program must show, from catalogue.json, the one copy that the C++ tests read too:
the title, the names of the window's parts, the oceans, the gulfs in list order with their
oceans, and each ocean's report."""

import json
import os

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "catalogue.json"),
          encoding="utf-8") as _file:
    _data = json.load(_file)

TITLE = _data["title"]
# What a screen reader names the heading, the ocean group, the gulf list and the report box
# (keys "heading", "oceans", "gulfs", "report").
NAMES = _data["names"]
OCEANS = _data["oceans"]
GULFS = [gulf["name"] for gulf in _data["gulfs"]]
# The ocean of each gulf row.
OCEAN_OF = [gulf["ocean"] for gulf in _data["gulfs"]]
# Each ocean's gulfs in list order, and the last of them (its row and its name), which an
# ocean's click chooses.
OCEAN_GULFS = [[gulf["name"] for gulf in _data["gulfs"] if gulf["ocean"] == k]
               for k in range(len(OCEANS))]
LAST_GULF_ROW = _data["lastGulfRow"]
LAST_GULF = [GULFS[row] for row in LAST_GULF_ROW]
# Each ocean's whole report, with the box's CR LF line ends.
REPORTS = _data["reports"]
ASSIGNMENT = _data["assignment"]


def first_row_from(start, prefix):
    """The row that type-ahead chooses for prefix: the first gulf from row start on, round the
    end, that begins with it, whatever the case; None when none does."""
    for i in range(len(GULFS)):
        row = (start + i) % len(GULFS)
        if GULFS[row].lower().startswith(prefix.lower()):
            return row
    return None


def report(ocean, line_end="\r\n"):
    """An ocean's whole report, its lines ended by line_end (a screen reader's text has LF)."""
    return REPORTS[ocean].replace("\r\n", line_end)
