// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QListWidget>

// The gulf list. Two things differ from a plain list: typing a letter chooses the first gulf
// that begins with it when none is chosen yet (the next one after the chosen gulf otherwise),
// and the program's own choice of a row, made while the keyboard focus is elsewhere, is not
// announced to screen readers as a focus change.
class GulfList : public QListWidget
{
    Q_OBJECT

public:
    using QListWidget::QListWidget;

    void keyboardSearch(const QString &search) override;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    QString m_typed;
    QElapsedTimer m_sinceTyped;
};
