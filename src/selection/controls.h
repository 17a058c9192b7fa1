// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace selection {

// The two elements of the List1 array: the gulf list and its hidden, parallel code list.
enum class List
{
    Gulfs = 0,
    Codes = 1,
};

// Everything the selection logic needs of the window, and nothing more, so that it can be
// driven without one. Rows are counted from 0; an ocean is the index of its option button.
class Controls
{
public:
    virtual ~Controls() = default;

    virtual int rowCount() const = 0;                      // of the gulf list
    virtual QString rowText(List list, int row) const = 0; // either list
    virtual int selectedRow() const = 0;                   // of the gulf list; -1 when none
    virtual void selectRow(int row) = 0;                   // in the gulf list
    virtual QString caption(int ocean) const = 0;          // of an ocean button
    virtual void selectButton(int ocean) = 0;              // the other buttons clear
    virtual QString text() const = 0;                      // of the report box
    virtual void setText(const QString &text) = 0;         // replaces the whole box

protected:
    Controls() = default;
    Controls(const Controls &) = default;
    Controls &operator=(const Controls &) = default;
};

} // namespace selection
