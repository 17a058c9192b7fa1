// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

// Paints a list's chosen row in the desktop's highlight colours, with or without the list's
// focus, in every style. Styles mark the selection of a list without the focus faintly
// (Windows' own: light grey on white), yet the gulf an ocean chose is half of what the window
// shows, and the classic list the gulf list stands for keeps its highlight. Where the
// desktop's highlight is too light for its text to read (4.5 : 1), it is darkened just enough.
class HighlightDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
