# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints, as JSON, the accessible objects of the web document named on the command line (the
page's title) that a browser on this session's accessibility bus shows: [role, name, states]
each. Other documents, such as a New Tab page a browser readies out of sight, are left out.
Run with the bus's environment (DBUS_SESSION_BUS_ADDRESS), in a process of its own, as
pyatspi binds to the bus it finds when imported."""

import json
import sys

import pyatspi


def walk(accessible, inside, found):
    try:
        role = accessible.getRoleName()
        name = accessible.name
        states = sorted(pyatspi.stateToString(s) for s in accessible.getState().getStates())
        count = accessible.childCount
    except Exception:  # an object that went away while it was read
        return
    inside = inside or (role == "document web" and name == TITLE)
    if inside:
        found.append([role, name, states])
    for index in range(count):
        walk(accessible.getChildAtIndex(index), inside, found)


TITLE = sys.argv[1]
found = []
for application in pyatspi.Registry.getDesktop(0):
    if application is not None:
        walk(application, False, found)
json.dump(found, sys.stdout, ensure_ascii=False)
