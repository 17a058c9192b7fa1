// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QListWidget>

// The gulf list. Two things differ from a plain list: typing a letter chooses the first gulf
// that begins with it when none is chosen yet (the next one after the chosen gulf otherwise),
// the program's own choice of a row, made while the keyboard focus is elsewhere, is not
// announced to screen readers as a focus change, and the chosen row is announced as the focus
// when the keyboard enters the list.
class GulfList : public QListWidget
{
    Q_OBJECT

public:
    using QListWidget::QListWidget;

    void keyboardSearch(const QString &search) override;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void announceCurrentRow();

    QString m_typed;
    // Since the keyboard came in, the view has told of a current row as the focus itself.
    bool m_rowAnnounced = false;
    QElapsedTimer m_sinceTyped;
};
