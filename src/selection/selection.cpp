// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "selection.h"

#include "controls.h"

namespace selection {

namespace {

// Every line of the report ends with CR LF.
const QString LineEnd = QStringLiteral("\r\n");

double oceanOfRow(const Controls &form, int row)
{
    return form.rowText(List::Codes, row).toDouble();
}

} // namespace

void ShowOceanReport(Controls &form, Variables &vars)
{
    // Rows are never added or removed, so the count is read once.
    const int rows = form.rowCount();
    form.setText(QStringLiteral("Посочен океан: ") + form.caption(static_cast<int>(vars.OceanNo)) +
                 LineEnd);
    form.setText(form.text() + QStringLiteral("Принадлежащи заливи: ") + LineEnd);
    for (int row = 0; row < rows; ++row) {
        if (oceanOfRow(form, row) == vars.OceanNo) {
            form.setText(form.text() + form.rowText(List::Gulfs, row) + LineEnd);
            vars.GulfRow = row;
        }
    }
}

void OnGulfClick(Controls &form, Variables &vars, int /*index*/)
{
    if (vars.SyncState == Guard::SyncFromOcean)
        return;
    // A Ctrl+click can clear the list's selection: there is no gulf to report then.
    const int row = form.selectedRow();
    if (row < 0)
        return;
    vars.SyncState = Guard::SyncFromList;
    vars.GulfRow = row;
    vars.OceanNo = oceanOfRow(form, vars.GulfRow);
    form.selectButton(static_cast<int>(vars.OceanNo));
    ShowOceanReport(form, vars);
    vars.SyncState = Guard::SyncIdle;
}

void OnOceanClick(Controls &form, Variables &vars, int k)
{
    if (vars.SyncState == Guard::SyncFromList)
        return;
    vars.SyncState = Guard::SyncFromOcean;
    vars.OceanNo = k;
    ShowOceanReport(form, vars);
    form.selectRow(vars.GulfRow);
    vars.SyncState = Guard::SyncIdle;
}

} // namespace selection
