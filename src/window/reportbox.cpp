// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportbox.h"

#include "config.h"
#include "touchscroll.h"

#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QTextCursor>

namespace {

QString withLineFeeds(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

ReportBox::Hold::~Hold()
{
    --m_box.m_holds;
    m_box.refresh();
}

void ReportBox::setText(const QString &text)
{
    m_text = text;
    m_stale = true;
    refresh();
}

void ReportBox::showEvent(QShowEvent *event)
{
    // Laid out once, at the width the box has on screen.
    refresh();
    QPlainTextEdit::showEvent(event);
}

void ReportBox::refresh()
{
    if (!m_stale || m_holds > 0 || !isVisible())
        return;
    m_stale = false;
    // A new report starts at its top, even while a swipe of the old one is still moving.
    TouchScroll::stop(this);
    setPlainText(withLineFeeds(m_text));
}

void ReportBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void ReportBox::mousePressEvent(QMouseEvent *event)
{
    // Qt starts a drag from a press on the selection; without the selection the press starts
    // a new one, by mouse or by a finger alike. (Shift+press extends the selection: kept.)
    if (!DragsText && event->button() == Qt::LeftButton &&
        !(event->modifiers() & Qt::ShiftModifier) && textCursor().hasSelection()) {
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        setTextCursor(cursor);
    }
    QPlainTextEdit::mousePressEvent(event);
}

QString ReportBox::formText() const
{
    return withLineFeeds(m_text);
}

void ReportBox::setFormText(const QString &text)
{
    setText(QString(text).replace(u'\n', QLatin1String("\r\n")));
}
