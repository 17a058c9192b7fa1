// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gulflist.h"

#include <QAccessible>
#include <QApplication>

void GulfList::keyboardSearch(const QString &search)
{
    if (search.isEmpty()) {
        m_typed.clear();
        return;
    }
    // Nothing typed yet (the timer runs from the first letter on), or a pause since.
    const bool fresh =
        m_typed.isEmpty() || m_sinceTyped.elapsed() > QApplication::keyboardInputInterval();
    m_typed = fresh ? search : m_typed + search;
    m_sinceTyped.start();

    // One letter typed again and again steps through the gulfs that begin with it.
    const bool oneLetter = m_typed.count(m_typed.front()) == m_typed.size();
    const QString prefix = oneLetter ? m_typed.left(1) : m_typed;
    const QList<QListWidgetItem *> chosen = selectedItems();
    const int rows = count();
    int start = 0;
    if (!chosen.isEmpty()) {
        const int row = this->row(chosen.first());
        // A new search, or another press of the same letter, starts after the chosen gulf;
        // more letters typed fast refine the search from the gulf they reached.
        start = fresh || oneLetter ? (row + 1) % rows : row;
    }
    for (int i = 0; i < rows; ++i) {
        const int row = (start + i) % rows;
        if (item(row)->text().startsWith(prefix, Qt::CaseInsensitive)) {
            setCurrentRow(row); // the view scrolls to its current row itself
            return;
        }
    }
}

void GulfList::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // A list announces its current row as the focus. While the keyboard is elsewhere (an
    // ocean button chose this gulf) the row is only selected: screen readers hear of it as a
    // selection, and the focus stays where the keyboard is.
    // (QListView's own handler adds only that focus event to QAbstractItemView's.)
    if (hasFocus()) {
        QListWidget::currentChanged(current, previous);
        m_rowAnnounced = current.isValid();
    } else {
        QAbstractItemView::currentChanged(current, previous);
    }
}

void GulfList::focusInEvent(QFocusEvent *event)
{
    QListWidget::focusInEvent(event);
    // The toolkit tells screen readers of the list's own focus after this handler, so the
    // current gulf is announced after it, unless the event that brought the keyboard (a
    // click on a row) makes a row current and announces it first.
    m_rowAnnounced = false;
    QMetaObject::invokeMethod(this, &GulfList::announceCurrentRow, Qt::QueuedConnection);
}

void GulfList::announceCurrentRow()
{
    const QModelIndex current = currentIndex();
    if (m_rowAnnounced || !hasFocus() || !current.isValid())
        return;
    m_rowAnnounced = true;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(current.row());
    QAccessible::updateAccessibility(&event);
}
