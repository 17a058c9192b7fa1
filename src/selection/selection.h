// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace selection {

class Controls;

// The update guard: which handler is running, so that the click a toolkit raises from
// inside the handler's own select operation is ignored.
enum class Guard
{
    SyncIdle = 0,
    SyncFromList = 1,
    SyncFromOcean = 2,
};

// The window-level variables that the handlers and the report share; the window owns them.
struct Variables
{
    int GulfRow = -1; // no value until the first report
    // An ocean click stores the button index, a gulf click the converted code text; only the
    // numeric value is ever compared, so one double serves both.
    double OceanNo = -1;
    Guard SyncState = Guard::SyncIdle;
};

// Writes the report of ocean OceanNo into the report box and leaves in GulfRow the row of
// the last gulf it listed.
void ShowOceanReport(Controls &form, Variables &vars);

// The user selected a row of the gulf list: select its ocean and show the ocean's report.
// `index` is the List1 element that raised the click; the gulf list is always the one read.
void OnGulfClick(Controls &form, Variables &vars, int index);

// The user chose ocean button k: show its report and select its last gulf.
void OnOceanClick(Controls &form, Variables &vars, int k);

} // namespace selection
